/*
 * Converts between UTF-8 and UTF-16 with two calls to the system each time: the first, given no
 * buffer, returns the length, and the second fills a string of that size.
 */
#include "text.h"

#include <windows.h>

#include <cassert>
#include <climits>

namespace luntram::win {

std::wstring Wide(std::string_view utf8) {
  // The system call rejects a length of zero, so empty text returns early.
  if (utf8.empty()) return {};
  assert(utf8.size() <= INT_MAX);
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

void Utf8Into(std::wstring_view utf16, std::string& out) {
  // Clearing first makes empty input give empty output.
  out.clear();
  if (utf16.empty()) return;
  assert(utf16.size() <= INT_MAX);
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
}

std::string Utf8(std::wstring_view utf16) {
  std::string text;
  Utf8Into(utf16, text);
  return text;
}

}  // namespace luntram::win

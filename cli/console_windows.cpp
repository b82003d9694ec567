// Windows: the command line is UTF-16 and the ANSI code page can be anything,
// so the arguments come from the wide command line; a console gets UTF-16
// through WriteConsoleW, and pipes and files get the UTF-8 bytes unchanged.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>

#include "console.h"
#include "text.h"

namespace luntram::cli {
namespace {

bool WriteConsole(HANDLE console, std::string_view text) {
  // Ill-formed UTF-8 becomes U+FFFD, as the console cannot show raw bytes.
  const std::wstring wide = win::Wide(text);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
    if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

void PrepareStandardStreams() noexcept {
  // Bytes as they are: no "\r\n" for "\n" in pipes and files, and no end
  // of input at a Ctrl+Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> args;
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(win::Utf8(wide.get()[i]));
  return args;
}

bool WriteAll(StandardStream stream, std::string_view text) {
  const int fd = _fileno(stream == StandardStream::Output ? stdout : stderr);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
    return WriteConsole(handle, text);
  while (!text.empty()) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX));
    const int written = _write(fd, text.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool IsTerminal(StandardStream stream) noexcept {
  return _isatty(_fileno(stream == StandardStream::Output ? stdout : stderr)) != 0;
}

std::string_view DefaultSeparatorsText() noexcept {
  return "Separators, by default the decimal and digit grouping symbols of the user's\n"
         "regional settings (\".\" and \",\" for one longer than a character):\n";
}

long ReadInput(char* buffer, std::size_t size) noexcept {
  const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
  return _read(_fileno(stdin), buffer, chunk);
}

}  // namespace luntram::cli

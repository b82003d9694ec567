// The separators of a Windows locale: GetLocaleInfoEx returns UTF-16, which
// the one-character rule takes directly.
#include <windows.h>

#include <string_view>

#include "luntram/separators.h"
#include "luntram/utf.h"

namespace luntram {
namespace {

// Both entries hold at most three characters and the terminator; the room
// for four lets a longer entry fail the one-character rule rather than the
// call.
constexpr int kEntryRoom = 8;

Separator EntryOrDefault(const wchar_t* locale_name, LCTYPE entry, Separator fallback) noexcept {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  wchar_t buffer[kEntryRoom];
  const int length = GetLocaleInfoEx(locale_name, entry, buffer, kEntryRoom);
  if (length <= 0) return fallback;  // counts the terminator when it succeeds
  const std::u16string_view text(reinterpret_cast<const char16_t*>(buffer),
                                 static_cast<std::size_t>(length - 1));
  return Separator::FromUtf16(text).value_or(fallback);
}

NumberFormat ReadNamedLocale(const wchar_t* locale_name) noexcept {
  const NumberFormat defaults = DefaultNumberFormat();
  return {EntryOrDefault(locale_name, LOCALE_SDECIMAL, defaults.decimal),
          EntryOrDefault(locale_name, LOCALE_STHOUSAND, defaults.thousand)};
}

}  // namespace

NumberFormat ReadLocaleNumberFormat(const char* locale_name) noexcept {
  // An ill-formed name keeps its replacement characters, which no locale's
  // name holds, so it gets the defaults like any unknown one.
  return ReadNamedLocale(Utf16<wchar_t>(locale_name).c_str());
}

NumberFormat ReadLocaleNumberFormat() noexcept { return ReadNamedLocale(LOCALE_NAME_USER_DEFAULT); }

}  // namespace luntram

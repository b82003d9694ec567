// The separators of a POSIX locale: newlocale, and nl_langinfo under
// uselocale on this thread only, so that the process's C locale stays as it
// is.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "luntram/separators.h"

namespace luntram {
namespace {

// The locale entry in UTF-8; entries of locales in other character sets are
// converted, and an entry that cannot be converted gives nothing.
std::optional<std::string> ToUtf8(const char* entry, const char* codeset) {
  if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0)
    return std::string(entry);
  iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in_buffer[16];
  char out_buffer[64];
  const std::size_t in_length = std::strlen(entry);
  if (in_length >= sizeof in_buffer) {
    iconv_close(converter);
    return std::nullopt;
  }
  std::memcpy(in_buffer, entry, in_length);
  char* in = in_buffer;
  char* out = out_buffer;
  std::size_t in_left = in_length;
  std::size_t out_left = sizeof out_buffer;
  const bool ok = iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) return std::nullopt;
  return std::string(out_buffer, sizeof out_buffer - out_left);
}

Separator EntryOrDefault(const char* entry, const char* codeset, Separator fallback) {
  if (entry == nullptr) return fallback;
  const std::optional<std::string> text = ToUtf8(entry, codeset);
  if (!text) return fallback;
  return Separator::FromUtf8(*text).value_or(fallback);
}

// The locale for numbers as POSIX orders the variables.
const char* EnvironmentNumericLocale() noexcept {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

NumberFormat ReadLocaleNumberFormat(const char* locale_name) noexcept {
  const NumberFormat defaults = DefaultNumberFormat();
  // LC_CTYPE from the same name gives the character set of the entries.
  locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, locale_name, locale_t{});
  if (locale == locale_t{}) return defaults;
  NumberFormat format = defaults;
  // The entries are read with the locale in force on this thread alone, not
  // through nl_langinfo_l: a statically linked glibc answers that one from
  // the C locale whatever locale it is given.
  const locale_t previous = uselocale(locale);
  try {
    const char* codeset = nl_langinfo(CODESET);
    format.decimal = EntryOrDefault(nl_langinfo(RADIXCHAR), codeset, defaults.decimal);
    format.thousand = EntryOrDefault(nl_langinfo(THOUSEP), codeset, defaults.thousand);
  } catch (...) {
    format = defaults;  // out of memory while converting: the defaults stand
  }
  uselocale(previous);
  freelocale(locale);
  return format;
}

NumberFormat ReadLocaleNumberFormat() noexcept {
  return ReadLocaleNumberFormat(EnvironmentNumericLocale());
}

}  // namespace luntram

// The separators of the browser's language, as the page's number formatting
// (Intl.NumberFormat) writes them: its decimal and group parts of a number
// with both. Under node, the runtime's default locale.
#include <emscripten.h>

#include <string_view>

#include "luntram/separators.h"

namespace luntram {
namespace {

// Room for an entry longer than one character, so that it fails the
// one-character rule rather than being cut to one.
constexpr int kEntryRoom = 8;

struct Entries {
  char16_t decimal[kEntryRoom];
  char16_t thousand[kEntryRoom];
  int decimal_length;
  int thousand_length;
};

// Fills `entries` for the named locale, or for the user's languages when
// `locale_name` is null; false when no such locale can be formatted for. A
// locale without a group part groups with nothing.
// clang-format off
EM_JS(int, luntram_read_number_parts, (const char* locale_name, Entries* entries, int room), {
  let locales;
  if (locale_name) {
    locales = UTF8ToString(locale_name);
    try {
      if (Intl.NumberFormat.supportedLocalesOf(locales).length === 0) return 0;
    } catch (e) {
      return 0;
    }
  } else if (typeof navigator !== "undefined" && navigator.languages) {
    locales = Array.from(navigator.languages);
  }
  let parts;
  try {
    parts = new Intl.NumberFormat(locales, {useGrouping: true}).formatToParts(1234567.5);
  } catch (e) {
    return 0;
  }
  const text = (type) => {
    const part = parts.find((p) => p.type === type);
    return part ? part.value : "";
  };
  const put = (value, at) => {
    const length = Math.min(value.length, room);
    for (let i = 0; i < length; ++i) HEAPU16[(at >> 1) + i] = value.charCodeAt(i);
    return value.length;
  };
  const decimal = text("decimal");
  const thousand = text("group");
  HEAP32[(entries + 4 * room) >> 2] = put(decimal, entries);
  HEAP32[(entries + 4 * room + 4) >> 2] = put(thousand, entries + 2 * room);
  return 1;
});
// clang-format on

Separator EntryOrDefault(const char16_t* entry, int length, Separator fallback) noexcept {
  if (length >= kEntryRoom) return fallback;
  return Separator::FromUtf16(std::u16string_view(entry, static_cast<std::size_t>(length)))
      .value_or(fallback);
}

NumberFormat ReadParts(const char* locale_name) noexcept {
  static_assert(offsetof(Entries, thousand) == 2 * kEntryRoom);
  static_assert(offsetof(Entries, decimal_length) == 4 * kEntryRoom);
  static_assert(offsetof(Entries, thousand_length) == 4 * kEntryRoom + 4);
  const NumberFormat defaults = DefaultNumberFormat();
  Entries entries{};
  if (luntram_read_number_parts(locale_name, &entries, kEntryRoom) == 0) return defaults;
  return {EntryOrDefault(entries.decimal, entries.decimal_length, defaults.decimal),
          EntryOrDefault(entries.thousand, entries.thousand_length, defaults.thousand)};
}

}  // namespace

NumberFormat ReadLocaleNumberFormat(const char* locale_name) noexcept {
  return ReadParts(locale_name);
}

NumberFormat ReadLocaleNumberFormat() noexcept { return ReadParts(nullptr); }

}  // namespace luntram

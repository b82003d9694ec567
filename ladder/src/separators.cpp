/*
 * Keeps the decimal and thousand marks in force as one shared value, and builds marks from text. A
 * mark is empty or one well-formed character stored as UTF-8. Loading takes a new pair from the
 * current source; setting replaces the pair directly.
 */
#include "luntram/separators.h"

#include <cstring>

#include "luntram/utf.h"

namespace luntram {
namespace {

NumberFormat ReadPlatformNumberFormat() noexcept { return ReadLocaleNumberFormat(); }

NumberFormatSource g_source = ReadPlatformNumberFormat;

}  // namespace

NumberFormat detail::g_number_format = DefaultNumberFormat();

std::optional<Separator> Separator::FromUtf8(std::string_view text) noexcept {
  Separator separator;
  if (text.empty()) return separator;
  const DecodedChar first = DecodeUtf8(text);
  // No value means refused, unlike the empty separator above: "ab" decodes one byte of two and
  // fails.
  if (!first.well_formed || first.length != text.size()) return std::nullopt;
  std::memcpy(separator.bytes_.data(), text.data(), text.size());
  separator.size_ = static_cast<std::uint8_t>(text.size());
  return separator;
}

std::optional<Separator> Separator::FromUtf16(std::u16string_view text) noexcept {
  Separator separator;
  if (text.empty()) return separator;
  const DecodedChar first = DecodeUtf16(text);
  if (!first.well_formed || first.length != text.size()) return std::nullopt;
  // The size counts encoded bytes, not UTF-16 units: U+066B is one unit but two bytes, D9 AB.
  separator.size_ = static_cast<std::uint8_t>(EncodeUtf8(first.code, separator.bytes_.data()));
  return separator;
}

NumberFormat DefaultNumberFormat() noexcept {
  return {*Separator::FromUtf8("."), *Separator::FromUtf8(",")};
}

// Null restores the platform reader; the marks in force stay until the next load.
void SetNumberFormatSource(NumberFormatSource source) noexcept {
  g_source = source != nullptr ? source : ReadPlatformNumberFormat;
}

void LoadRegionalSeparators() noexcept { detail::g_number_format = g_source(); }
void SetRegionalSeparators(NumberFormat format) noexcept { detail::g_number_format = format; }
Separator DecimalMark() noexcept { return detail::g_number_format.decimal; }
Separator ThousandMark() noexcept { return detail::g_number_format.thousand; }

}  // namespace luntram

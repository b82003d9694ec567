#include "luntram/separators.h"

#include <cstring>

#include "luntram/utf8.h"

namespace luntram {
namespace {

NumberFormat ReadPlatformNumberFormat() noexcept { return ReadLocaleNumberFormat(); }

NumberFormatSource g_source = ReadPlatformNumberFormat;

constexpr bool IsHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-8 of one Unicode scalar value (not a surrogate), 1 to 4 bytes.
std::size_t EncodeUtf8(char32_t code, char* out) noexcept {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

}  // namespace

NumberFormat detail::g_number_format = DefaultNumberFormat();

std::optional<Separator> Separator::FromUtf8(std::string_view text) noexcept {
  Separator separator;
  if (text.empty()) return separator;
  const Utf8Char first = DecodeUtf8(text);
  if (!first.well_formed || first.length != text.size()) return std::nullopt;
  std::memcpy(separator.bytes_.data(), text.data(), text.size());
  separator.size_ = static_cast<std::uint8_t>(text.size());
  return separator;
}

std::optional<Separator> Separator::FromUtf16(std::u16string_view text) noexcept {
  char32_t code;
  if (text.empty()) {
    return Separator();
  } else if (text.size() == 1 && !IsHighSurrogate(text[0]) && !IsLowSurrogate(text[0])) {
    code = text[0];
  } else if (text.size() == 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1])) {
    code = 0x10000 + ((char32_t(text[0]) - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
  } else {
    return std::nullopt;
  }
  Separator separator;
  separator.size_ = static_cast<std::uint8_t>(EncodeUtf8(code, separator.bytes_.data()));
  return separator;
}

NumberFormat DefaultNumberFormat() noexcept {
  return {*Separator::FromUtf8("."), *Separator::FromUtf8(",")};
}

void SetNumberFormatSource(NumberFormatSource source) noexcept {
  g_source = source != nullptr ? source : ReadPlatformNumberFormat;
}

void LoadRegionalSeparators() noexcept { detail::g_number_format = g_source(); }
void SetRegionalSeparators(NumberFormat format) noexcept { detail::g_number_format = format; }
Separator DecimalMark() noexcept { return detail::g_number_format.decimal; }
Separator ThousandMark() noexcept { return detail::g_number_format.thousand; }

}  // namespace luntram

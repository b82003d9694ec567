/*
 * Decodes the first character of a UTF-8 text, taking its length from the lead byte and reporting
 * ill-formed input as a replacement with the bytes it covers.
 */
#include "luntram/utf8.h"

namespace luntram {

// The text must hold at least one byte, as the lead is read before the size is looked at.
Utf8Char DecodeUtf8(std::string_view text) noexcept {
  constexpr Utf8Char kIllFormedByte{Utf8Char::kReplacement, 1, false};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  // The second byte's range excludes overlong forms, surrogates and codes
  // above U+10FFFF; later continuation bytes take the full range.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  std::size_t length;
  char32_t code;
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kIllFormedByte;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size() || byte(i) < low || byte(i) > high)
      return {Utf8Char::kReplacement, i, false};
    code = (code << 6) | (byte(i) & 0x3F);
    low = 0x80, high = 0xBF;
  }
  return {code, length, true};
}

}  // namespace luntram

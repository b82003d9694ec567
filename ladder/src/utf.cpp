/*
 * Converts between UTF-8 bytes and code points, one character at a time. The decoder takes the
 * length and first payload bits from the lead byte, then checks each later byte. Ill-formed input
 * yields the replacement character and the number of bytes to skip, so a caller can go on from
 * there. The encoder picks the shortest form, and appending builds on it.
 */
#include "luntram/utf.h"

namespace luntram {
namespace {

constexpr char32_t kLastOneByte = 0x7F;
constexpr char32_t kLastTwoBytes = 0x7FF;
constexpr char32_t kLastThreeBytes = 0xFFFF;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kContinuationBits = 0x3F;
constexpr int kBitsPerContinuation = 6;

}  // namespace

DecodedChar DecodeUtf8(std::string_view text) noexcept {
  assert(!text.empty());
  constexpr DecodedChar kIllFormedByte{kReplacementCharacter, 1, false};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead <= kLastOneByte) return {lead, 1, true};
  // The second byte's range excludes overlong forms, surrogates and codes
  // above U+10FFFF; later continuation bytes take the full range.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  std::size_t length;
  char32_t code;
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
    // The failing byte is not counted: E2 82 followed by "A" gives length 2, which leaves "A" to
    // be decoded next.
    if (i >= text.size() || byte(i) < low || byte(i) > high)
      return {kReplacementCharacter, i, false};
    // For F0 9F 98 80 the code grows from 0 to 1F, 7D8 and 1F600.
    code = (code << kBitsPerContinuation) | (byte(i) & kContinuationBits);
    low = 0x80, high = 0xBF;
  }
  return {code, length, true};
}

// Writes no terminator; `out` needs room for up to four bytes.
std::size_t EncodeUtf8(char32_t code, char* out) noexcept {
  assert(detail::IsScalarValue(code));
  const auto continuation = [&](int shift) {
    return static_cast<char>(kContinuation | ((code >> shift) & kContinuationBits));
  };
  if (code <= kLastOneByte) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code <= kLastTwoBytes) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = continuation(0);
    return 2;
  }
  if (code <= kLastThreeBytes) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = continuation(6);
    out[2] = continuation(0);
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = continuation(12);
  out[2] = continuation(6);
  out[3] = continuation(0);
  return 4;
}

void AppendUtf8(char32_t code, std::string& out) {
  char bytes[kMaxUtf8Length];
  // The buffer is filled before append reads it, because arguments are evaluated before the call.
  out.append(bytes, EncodeUtf8(code, bytes));
}

}  // namespace luntram

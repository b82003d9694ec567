// The two text layouts of a digit record, written into a caller's buffer of
// kFormattedCapacity bytes; each returns the end of its text. Digit runs go
// out in whole 8-byte words, so bytes past the end of the text, within the
// buffer, may be overwritten.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "digits.h"
#include "luntram/separators.h"
#include "rounding.h"

namespace luntram::detail {

// The grouped layout's decimal places (the price form's) and the largest
// exponent it takes (the price form's is 6).
inline constexpr int kGroupedPlaces = 5;
inline constexpr int kMaxGroupedExponent = 8;

inline constexpr int kGroupSize = 3;
// Texts are put together and stored in whole 8-byte words, the first byte
// lowest.
inline constexpr int kWord = 8;
static_assert(std::endian::native == std::endian::little);

// A separator as one 4-byte word, stored whole and counted by its length:
// one store instead of a loop over 0 to 4 bytes.
struct Mark {
  std::uint32_t word;
  int size;

  explicit Mark(Separator separator) noexcept
      : word(separator.Word()), size(static_cast<int>(separator.Size())) {}
  char* Put(char* out) const noexcept {
    std::memcpy(out, &word, sizeof word);
    return out + size;
  }
};

// The first `count` bytes of a word of digits; the whole word is stored.
inline char* PutWord(char* out, std::uint64_t word, int count) noexcept {
  std::memcpy(out, &word, sizeof word);
  return out + count;
}

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit is below 18.
char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept;

// kGroupedPlaces decimal places, thousand groups: "1 234,50000". Written
// from the rounded integer |value| * 10^kGroupedPlaces itself, which lies
// below 10^(kMaxGroupedExponent + kGroupedPlaces). Inline, so that the
// price form writes its text in one piece of code.
inline char* WriteGrouped(char* out, const FixedDigits& value,
                          const NumberFormat& format) noexcept {
  constexpr std::uint64_t kScale = 100000;  // 10^kGroupedPlaces
  const std::uint64_t fixed = value.fixed;
  assert(fixed < kPow10U64[kMaxGroupedExponent + kGroupedPlaces]);
  const std::uint64_t integer = fixed / kScale;
  // Both parts as words of digits: the integer part right-aligned in its
  // word, the decimals left-aligned. Prices mostly have one or two integer
  // digits, which one table entry gives.
  const std::uint64_t integer_word =
      integer < 100 ? std::uint64_t{kDigitPairs[integer]} << 48 | (kAsciiZeros >> 16)
                    : EightDigits(integer);
  const std::uint64_t decimals = fixed - integer * kScale;
  const std::uint64_t decimal_hundreds = decimals / 1000;
  const std::uint64_t decimal_word =
      kDigitPairs[decimal_hundreds] |
      std::uint64_t{kDigitTriples[decimals - decimal_hundreds * 1000]} << 16;
  // Below ten, as prices mostly are, one comparison counts the digits; below
  // one the integer part is the digit 0.
  int length = 1;
  while (length < kMaxGroupedExponent && integer >= kPow10U64[std::size_t(length)]) ++length;
  const std::uint64_t leading = integer_word >> (8 * (kWord - length));
  const Mark decimal(format.decimal);
  const int sign = value.negative ? 1 : 0;
  const int size = sign + length + decimal.size + kGroupedPlaces;
  if (size <= kWord) {
    // The common short price ("1,30050") is put together in a register and
    // stored once: a caller that copies it at once then reads it from that
    // one store, where pieces stored over each other would make the load
    // wait for them to reach the cache. Too short for a thousand separator.
    const std::uint64_t text = (value.negative ? std::uint64_t{'-'} : 0) | leading << (8 * sign) |
                               std::uint64_t{decimal.word} << (8 * (sign + length)) |
                               (decimal_word & ((std::uint64_t{1} << (8 * kGroupedPlaces)) - 1))
                                   << (8 * (sign + length + decimal.size));
    return PutWord(out, text, size);
  }
  if (value.negative) *out++ = '-';
  if (length <= kGroupSize || format.thousand.Empty()) {
    out = PutWord(out, leading, length);
  } else {
    // The first group has one to three digits, the last three.
    const int first = length - kGroupSize;
    out = PutWord(out, leading, first);
    out = Mark(format.thousand).Put(out);
    out = PutWord(out, leading >> (8 * first), kGroupSize);
  }
  out = decimal.Put(out);
  return PutWord(out, decimal_word, kGroupedPlaces);
}

}  // namespace luntram::detail

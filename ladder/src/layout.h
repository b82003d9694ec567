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

// The grouped layout's decimal places and the largest exponent it takes:
// the price form's, with at most one thousand separator.
inline constexpr int kGroupedPlaces = 5;
inline constexpr int kMaxGroupedExponent = 6;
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

  explicit Mark(const Separator& separator) noexcept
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

// The general layout writes its digits without an exponent from here up to
// its significant-digit limit.
inline constexpr int kLowestPositionalExponent = -3;
// The most digits and the highest exponent of WriteShortPositional: the
// digits of one word, with a zero after them.
inline constexpr int kShortDigits = 7;

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit is below 18.
char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept;

// A value rounded to kMaxGroupedExponent significant digits and
// kGroupedPlaces places, as the grouped layout takes it: |value| = digits *
// 10^(integer_digits - kMaxGroupedExponent), digits read as six digits with
// zeros in front. Below 1 there is one integer digit, the 0 in front.
// negative only when digits is not 0.
struct GroupedDigits {
  std::uint64_t digits = 0;
  int integer_digits = 1;
  bool negative = false;
};

// kGroupedPlaces decimal places, thousand groups: "1 234,50000". digits
// below 10^kMaxGroupedExponent, 1 <= integer_digits <= kMaxGroupedExponent.
// In line: the price form's one path, from the bits to the text.
[[gnu::always_inline]] inline char* WriteGrouped(char* out, GroupedDigits value,
                                                 const NumberFormat& format) noexcept {
  const int integer_digits = value.integer_digits;
  assert(value.digits < kPow10U64[kMaxGroupedExponent]);
  assert(integer_digits >= 1 && integer_digits <= kMaxGroupedExponent);
  // The six digits and two '0' in one word, from two table entries: the
  // integer part is its first bytes, and the kGroupedPlaces bytes after them
  // are the decimals, with the zeros past the sixth digit.
  static_assert(2 * kGroupSize == kMaxGroupedExponent && kGroupedPlaces < kWord);
  constexpr std::uint64_t kTriple = 1000;
  const std::uint64_t high = value.digits / kTriple;
  const std::uint64_t word =
      kDigitTriples[std::size_t(high)] |
      std::uint64_t{kDigitTriples[std::size_t(value.digits - high * kTriple)]} << (8 * kGroupSize) |
      (kAsciiZeros << (8 * kMaxGroupedExponent));
  const int integer_bits = 8 * integer_digits;
  const std::uint64_t decimals = word >> integer_bits | kAsciiZeros << (64 - integer_bits);
  const Mark decimal(format.decimal);
  const int sign = value.negative ? 1 : 0;
  if (integer_digits <= kGroupSize) {
    const int size = sign + integer_digits + decimal.size + kGroupedPlaces;
    if (size <= kWord) {
      // The common short price ("1,30050") is put together in a register
      // and stored once: a caller that copies it at once then reads it from
      // that one store, where pieces stored over each other would make the
      // load wait for them to reach the cache.
      const std::uint64_t integer = word & ((std::uint64_t{1} << integer_bits) - 1);
      const std::uint64_t text = (value.negative ? std::uint64_t{'-'} : 0) | integer << (8 * sign) |
                                 std::uint64_t{decimal.word} << (8 * sign + integer_bits) |
                                 decimals << (8 * (sign + decimal.size) + integer_bits);
      return PutWord(out, text, size);
    }
    if (value.negative) *out++ = '-';
    out = PutWord(out, word, integer_digits);
  } else {
    // Two groups: the thousands, then the last three integer digits.
    const int head = integer_digits - kGroupSize;
    if (value.negative) *out++ = '-';
    out = PutWord(out, word, head);
    // An empty thousand separator stores a zero word and advances nothing.
    out = Mark(format.thousand).Put(out);
    out = PutWord(out, word >> (8 * head), kGroupSize);
  }
  out = decimal.Put(out);
  return PutWord(out, decimals, kGroupedPlaces);
}

// The general layout's positional text of a value with `count` digits, 1
// to kShortDigits, and an exponent from kLowestPositionalExponent to
// kShortDigits, when it fits one word ("0,01", "640", "-2,56"): put together
// in a register and stored once, for the caller that copies it at once.
// `digits` holds them from its lowest byte on, '0' after them. nullptr, and
// nothing written, for a longer text.
[[gnu::always_inline]] inline char* WriteShortPositional(char* out, std::uint64_t digits, int count,
                                                         int exponent, bool negative,
                                                         const NumberFormat& format) noexcept {
  assert(count >= 1 && count <= kShortDigits);
  assert(exponent >= kLowestPositionalExponent && exponent <= kShortDigits);
  // The text is the head, then, when there is one, the decimal separator
  // and the tail.
  std::uint64_t head, tail;
  int head_size, tail_size;
  if (exponent >= 1) {
    // Zeros from the word when the digits end before the point.
    const int head_bits = 8 * exponent;
    head = digits & ((std::uint64_t{1} << head_bits) - 1);
    head_size = exponent;
    tail = digits >> head_bits;
    tail_size = count > exponent ? count - exponent : 0;
  } else {
    const int zero_bits = -8 * exponent;
    head = '0';
    head_size = 1;
    tail = digits << zero_bits | (kAsciiZeros & ((std::uint64_t{1} << zero_bits) - 1));
    tail_size = count - exponent;
  }
  const Mark decimal(format.decimal);
  const int sign = negative ? 1 : 0;
  const int size = sign + head_size + (tail_size != 0 ? decimal.size + tail_size : 0);
  if (size > kWord) return nullptr;
  std::uint64_t text = (negative ? std::uint64_t{'-'} : 0) | head << (8 * sign);
  if (tail_size != 0)
    text |= (decimal.word | tail << (8 * decimal.size)) << (8 * (sign + head_size));
  return PutWord(out, text, size);
}

}  // namespace luntram::detail

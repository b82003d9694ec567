#include "layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "luntram/format.h"

namespace luntram::detail {
namespace {

constexpr int kGroupSize = 3;
constexpr int kLowestPositionalExponent = -3;
// Digit runs are copied in whole words from the record's zero-padded digits.
constexpr int kWord = 8;
constexpr char kZeros[kWord + 1] = "00000000";
// Mark's word holds the first byte lowest.
static_assert(std::endian::native == std::endian::little);

static_assert(kFormattedCapacity >= 64, "the layouts' scratch bytes past the text need room");

// A separator as one 4-byte word, stored whole and counted by its length:
// one store instead of a loop over 0 to 4 bytes. Built in a register, so the
// store does not wait for four byte stores to be forwarded.
struct Mark {
  std::uint32_t word = 0;
  int size = 0;

  explicit Mark(Separator separator) noexcept {
    const std::string_view text = separator.View();
    for (std::size_t i = 0; i < text.size(); ++i)
      word |= std::uint32_t{static_cast<unsigned char>(text[i])} << (8 * i);
    size = static_cast<int>(text.size());
  }
  char* Put(char* out) const noexcept {
    std::memcpy(out, &word, sizeof word);
    return out + size;
  }
};

// 10^k for the scale of the grouped layout's integer.
constexpr std::array<std::uint64_t, 19> kPow10 = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The first `count` bytes of a word of digits; the whole word is stored.
char* PutWord(char* out, std::uint64_t word, int count) noexcept {
  std::memcpy(out, &word, sizeof word);
  return out + count;
}

// `count` bytes from `from`, copied in words: up to 7 bytes past the end of
// the text are scratch, and the source must have them too.
char* PutRun(char* out, const char* from, int count) noexcept {
  for (int i = 0; i < count; i += kWord) std::memcpy(out + i, from + i, kWord);
  return out + count;
}

char* PutExponent(char* out, int exponent) noexcept {
  *out++ = 'E';
  if (exponent < 0) *out++ = '-';
  unsigned rest = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  const int length = rest >= 1000 ? 4 : rest >= 100 ? 3 : rest >= 10 ? 2 : 1;
  for (int i = length - 1; i >= 0; --i, rest /= 10) out[i] = char('0' + rest % 10);
  return out + length;
}

}  // namespace

char* WriteGrouped(char* out, const RoundedDigits& rounded, const NumberFormat& format) noexcept {
  const int exponent = rounded.exponent;
  assert(exponent <= kMaxGroupedExponent && rounded.length <= exponent + kGroupedPlaces);
  constexpr std::uint64_t kScale = 100000;  // 10^kGroupedPlaces
  const std::uint64_t fixed =
      rounded.kept * kPow10[std::size_t(exponent + kGroupedPlaces - rounded.length)];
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
  // Below one the integer part is the digit 0; from one up it has exactly
  // `exponent` digits.
  const int length = std::max(exponent, 1);
  const std::uint64_t leading = integer_word >> (8 * (kWord - length));
  const Mark decimal(format.decimal);
  const int sign = rounded.negative ? 1 : 0;
  const int size = sign + length + decimal.size + kGroupedPlaces;
  if (size <= kWord) {
    // The common short price ("1,30050") is put together in a register and
    // stored once: a caller that copies it at once then reads it from that
    // one store, where pieces stored over each other would make the load
    // wait for them to reach the cache. Too short for a thousand separator.
    const std::uint64_t text = (rounded.negative ? std::uint64_t{'-'} : 0) | leading << (8 * sign) |
                               std::uint64_t{decimal.word} << (8 * (sign + length)) |
                               (decimal_word & ((std::uint64_t{1} << (8 * kGroupedPlaces)) - 1))
                                   << (8 * (sign + length + decimal.size));
    return PutWord(out, text, size);
  }
  if (rounded.negative) *out++ = '-';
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

char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept {
  const int exponent = record.exponent;
  const int count = record.count;
  assert(significant_limit < DigitRecord::kMaxDigits);
  const char* digits = record.digits.data();
  if (record.negative) *out++ = '-';
  if (count == 0) {
    *out++ = '0';
  } else if (exponent > significant_limit || exponent < kLowestPositionalExponent) {
    *out++ = digits[0];
    if (count > 1) {
      out = Mark(format.decimal).Put(out);
      out = PutRun(out, digits + 1, count - 1);
    }
    out = PutExponent(out, exponent - 1);
  } else if (exponent >= 1) {
    // Zeros from the padding when the digits end before the point.
    out = PutRun(out, digits, exponent);
    if (count > exponent) {
      out = Mark(format.decimal).Put(out);
      out = PutRun(out, digits + exponent, count - exponent);
    }
  } else {
    *out++ = '0';
    out = Mark(format.decimal).Put(out);
    std::memcpy(out, kZeros, 4);
    out = PutRun(out - exponent, digits, count);
  }
  return out;
}

}  // namespace luntram::detail

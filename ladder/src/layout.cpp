#include "layout.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "luntram/format.h"
#include "rounding.h"

namespace luntram::detail {
namespace {

constexpr int kGroupSize = 3;
// Texts are put together and stored in whole 8-byte words, the first byte
// lowest.
constexpr int kWord = 8;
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
char* PutWord(char* out, std::uint64_t word, int count) noexcept {
  std::memcpy(out, &word, sizeof word);
  return out + count;
}

constexpr int kLowestPositionalExponent = -3;
// Digit runs are copied in whole words from the record's zero-padded digits.
constexpr char kZeros[kWord + 1] = "00000000";

static_assert(kFormattedCapacity >= 64, "the layouts' scratch bytes past the text need room");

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

char* WriteGrouped(char* out, FixedDigits value, const NumberFormat& format) noexcept {
  constexpr std::uint64_t kScale = 100000;  // 10^kGroupedPlaces
  constexpr std::uint64_t kTriple = 1000;
  const std::uint64_t fixed = value.fixed;
  assert(fixed < kPow10U64[kMaxGroupedExponent + kGroupedPlaces]);
  // The integer part and the first two decimals come from two independent
  // divisions; the decimals are two table entries.
  const std::uint64_t integer = fixed / kScale;
  const std::uint64_t thousandths = fixed / kTriple;
  const std::uint64_t decimal_word =
      kDigitPairs[std::size_t(thousandths - integer * 100)] |
      std::uint64_t{kDigitTriples[std::size_t(fixed - thousandths * kTriple)]} << 16;
  const Mark decimal(format.decimal);
  if (integer < kTriple) {
    // One group, as prices mostly have: its zeros in front go, but for the
    // last digit.
    const int length = integer >= 100 ? 3 : integer >= 10 ? 2 : 1;
    const std::uint64_t leading =
        std::uint64_t{kDigitTriples[std::size_t(integer)]} >> (8 * (kGroupSize - length));
    const int sign = value.negative ? 1 : 0;
    const int size = sign + length + decimal.size + kGroupedPlaces;
    if (size <= kWord) {
      // The common short price ("1,30050") is put together in a register
      // and stored once: a caller that copies it at once then reads it from
      // that one store, where pieces stored over each other would make the
      // load wait for them to reach the cache.
      const std::uint64_t text = (value.negative ? std::uint64_t{'-'} : 0) | leading << (8 * sign) |
                                 std::uint64_t{decimal.word} << (8 * (sign + length)) |
                                 decimal_word << (8 * (sign + length + decimal.size));
      return PutWord(out, text, size);
    }
    if (value.negative) *out++ = '-';
    out = PutWord(out, leading, length);
  } else {
    // Two groups: the thousands, then the last three digits.
    const std::uint64_t thousands = integer / kTriple;
    const int length = thousands >= 100 ? 3 : thousands >= 10 ? 2 : 1;
    if (value.negative) *out++ = '-';
    out = PutWord(
        out, std::uint64_t{kDigitTriples[std::size_t(thousands)]} >> (8 * (kGroupSize - length)),
        length);
    // An empty thousand separator stores a zero word and advances nothing.
    out = Mark(format.thousand).Put(out);
    out = PutWord(out, kDigitTriples[std::size_t(integer - thousands * kTriple)], kGroupSize);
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

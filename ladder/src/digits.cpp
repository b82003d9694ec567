#include "digits.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "rounding.h"

namespace luntram::detail {
namespace {

constexpr std::uint64_t kSignificandIntegerBit = std::uint64_t{1} << 63;

void StoreWord(char* out, std::uint64_t word) noexcept { std::memcpy(out, &word, sizeof word); }

void MarkNonFinite(const ExtendedBits& bits, RoundedDigits& rounded) noexcept {
  const bool integer_bit = bits.significand & kSignificandIntegerBit;
  if (bits.significand == kSignificandIntegerBit || !integer_bit) {
    rounded.exponent = DigitRecord::kInfinity;
    rounded.negative = bits.sign_exponent & kSignBit;
  } else {
    rounded.exponent = DigitRecord::kNotANumber;
  }
}

// The first `length` digits of a string of `length` digits (after a carry:
// the digit 1) go to the front of the record, the rest stays '0'. Returns
// the count of digits before the trailing zeros.
int WriteLeading(std::uint64_t kept, std::size_t length, DigitRecord& record) noexcept {
  char* digits = record.digits.data();
  if (length <= 4) {
    // Two table entries; the other four bytes of the word stay '0'.
    const std::uint64_t aligned = kept * kPow10U64[4 - length];
    const std::uint64_t high = aligned / 100;
    const std::uint64_t word = kDigitPairs[std::size_t(high)] |
                               std::uint64_t{kDigitPairs[std::size_t(aligned - high * 100)]} << 16 |
                               (kAsciiZeros & 0xFFFFFFFF00000000);
    StoreWord(digits, word);
    return SignificantLength(word);
  }
  if (length <= 8) {
    const std::uint64_t word = EightDigits(kept * kPow10U64[8 - length]);
    StoreWord(digits, word);
    return SignificantLength(word);
  }
  const std::uint64_t aligned = kept * kPow10U64[18 - length];  // below 10^18
  const std::uint64_t upper = aligned / 100000000;
  const std::uint64_t first_two = upper / 100000000;
  const std::uint64_t words[2] = {EightDigits(upper - first_two * 100000000),
                                  EightDigits(aligned - upper * 100000000)};
  digits[0] = char('0' + first_two / 10);
  digits[1] = char('0' + first_two % 10);
  StoreWord(digits + 2, words[0]);
  StoreWord(digits + 10, words[1]);
  if (words[1] != kAsciiZeros) return 10 + SignificantLength(words[1]);
  if (words[0] != kAsciiZeros) return 2 + SignificantLength(words[0]);
  return digits[1] != '0' ? 2 : digits[0] != '0';
}

}  // namespace

RoundedDigits RoundDigits(const Extended& value, int significant_limit,
                          int decimal_limit) noexcept {
  assert(significant_limit >= 0 && significant_limit < DigitRecord::kMaxDigits);
  // Only the sign and exponent and the integer bit are read as integers: with
  // all ten bytes in registers the compiler would rebuild the value on the
  // stack for the x87 load, which then waits for those stores to reach the
  // cache.
  const std::uint16_t sign_exponent = SignExponentOf(value);
  const int biased = sign_exponent & kExponentMask;
  // One named result on every path: built in place, never copied.
  RoundedDigits rounded;
  if (biased == 0) return rounded;
  if (biased == kExponentMask) {
    MarkNonFinite(BitsOf(value), rounded);
    return rounded;
  }
  // An unnormal (integer bit clear, exponent not zero) is no x87 operand.
  if (!IntegerBitOf(value)) {
    rounded.exponent = DigitRecord::kNotANumber;
    return rounded;
  }

  int decimal_exponent;
  const std::uint64_t string = ScaleToString(value, biased, decimal_exponent);
  const int cut = decimal_exponent + decimal_limit;
  if (cut < 0) return rounded;
  const int keep = std::min(cut, significant_limit);
  rounded.kept = CutHalfUp(string, keep);
  rounded.length = keep;
  if (rounded.kept == kPow10U64[std::size_t(keep)]) {
    // The carry ran past the first digit (or nothing was kept).
    rounded.kept = 1;
    rounded.length = 1;
    ++decimal_exponent;
  }
  rounded.exponent = decimal_exponent;
  rounded.negative = rounded.kept != 0 && (sign_exponent & kSignBit) != 0;
  return rounded;
}

DigitRecord ToRecord(const RoundedDigits& rounded) noexcept {
  DigitRecord record;
  record.exponent = static_cast<std::int16_t>(rounded.exponent);
  record.negative = rounded.negative;
  if (rounded.kept == 0) return record;
  std::uint64_t kept = rounded.kept;
  auto length = static_cast<std::size_t>(rounded.length);
  // A lot such as 0,02 keeps 15 digits, 14 of them zeros: eight and then
  // four come off at once, and the rest takes two table entries.
  if (length > 8 && kept % 100000000 == 0) {
    kept /= 100000000;
    length -= 8;
  }
  if (length > 4 && kept % 10000 == 0) {
    kept /= 10000;
    length -= 4;
  }
  record.count = static_cast<std::uint8_t>(WriteLeading(kept, length, record));
  return record;
}

}  // namespace luntram::detail

#include "digits.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "pow10.h"

namespace luntram::detail {
namespace {

// 19728 / 65536 lies just below log10(2): D is the decimal exponent of the
// value or one less (for magnitudes of at least 2^-680).
constexpr int kLog10Of2Times65536 = 19728;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;
constexpr std::uint64_t kSignificandIntegerBit = std::uint64_t{1} << 63;

// 10^k for k = 0..18.
constexpr std::array<std::uint64_t, 19> kPow10U64 = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

__extension__ using UInt128 = unsigned __int128;

// Every 18-digit string lies below 10^18 < 2^60.
constexpr int kStringBits = 60;

// n / 10^k for n < 2^60 as (n * multiplier) >> shift, one multiply-high
// (Granlund and Montgomery). With 2^(b-1) < 10^k <= 2^b, shift = 60 + b and
// multiplier = ceil(2^shift / 10^k) < 2^61; the multiplier's excess
// multiplier * 10^k - 2^shift stays below 10^k <= 2^(shift - 60), so the
// error n * excess / 2^shift stays below the 1 / 10^k that would move the
// floor.
struct Reciprocal {
  std::uint64_t multiplier;
  int shift;
};

constexpr std::array<Reciprocal, 18> kReciprocals = [] {
  std::array<Reciprocal, 18> reciprocals{};
  for (std::size_t k = 0; k < reciprocals.size(); ++k) {
    const std::uint64_t divisor = kPow10U64[k];
    const int shift = kStringBits + static_cast<int>(std::bit_width(divisor - 1));
    const UInt128 power = UInt128{1} << shift;
    const UInt128 multiplier = (power + divisor - 1) / divisor;
    // From 10^1 on the shift reaches past the low word, so that the high
    // word of the product and a shift of it suffice.
    if (multiplier >> 64 != 0 || multiplier * divisor - power > (power >> kStringBits) ||
        (k != 0 && shift < 64))
      throw "reciprocal out of range";  // fails the constant evaluation
    reciprocals[k] = {static_cast<std::uint64_t>(multiplier), shift};
  }
  return reciprocals;
}();

std::uint64_t DivideByPow10(std::uint64_t n, std::size_t k) noexcept {
  if (k == 0) return n;
  const Reciprocal& reciprocal = kReciprocals[k];
  const auto high = static_cast<std::uint64_t>((UInt128{n} * reciprocal.multiplier) >> 64);
  return high >> (reciprocal.shift - 64);
}

// How many of the eight digits in `word` come before its trailing zeros.
int SignificantLength(std::uint64_t word) noexcept {
  return 8 - static_cast<int>(static_cast<unsigned>(std::countl_zero(word ^ kAsciiZeros)) / 8);
}

void StoreWord(char* out, std::uint64_t word) noexcept { std::memcpy(out, &word, sizeof word); }

// Byte offsets of an extended value in memory: both backends hold the image
// as BitsOf reads it, the significand in bytes 0..7 and the sign and
// exponent in bytes 8..9 (the format tables, run on each backend, prove it).
static_assert(sizeof(Extended) >= 10);
constexpr std::size_t kSignExponentOffset = 8;
constexpr std::size_t kSignificandTopOffset = 7;

std::uint16_t SignExponentOf(const Extended& value) noexcept {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + kSignExponentOffset,
              sizeof sign_exponent);
  return sign_exponent;
}

bool IntegerBitOf(const Extended& value) noexcept {
  return (reinterpret_cast<const unsigned char*>(&value)[kSignificandTopOffset] & 0x80) != 0;
}

void MarkNonFinite(const ExtendedBits& bits, RoundedDigits& rounded) noexcept {
  const bool integer_bit = bits.significand & kSignificandIntegerBit;
  if (bits.significand == kSignificandIntegerBit || !integer_bit) {
    rounded.exponent = DigitRecord::kInfinity;
    rounded.negative = bits.sign_exponent & kSignBit;
  } else {
    rounded.exponent = DigitRecord::kNotANumber;
  }
}

// What rounding scaled / 10 to extended and then to an integer (ties to
// even) gives, in integers. The quotient lies below 2.4e17 < 2^58, where
// extended values are at most 2^-6 apart, so its rounding to extended moves
// the tenths by less than 2^-7 < 1/10: the rounded quotient lies exactly on
// a half only for a remainder of 5 and on the same side of it otherwise.
std::uint64_t DivideByTenRounded(std::uint64_t scaled) noexcept {
  const std::uint64_t quotient = scaled / 10;
  const std::uint64_t remainder = scaled % 10;
  return quotient + (remainder > 5 || (remainder == 5 && (quotient & 1) != 0));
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
    const std::uint64_t word = kDigitPairs[high] |
                               std::uint64_t{kDigitPairs[aligned - high * 100]} << 16 |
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

  // Arithmetic shift: the floor also for negative products.
  int decimal_exponent = ((biased - kExponentBias) * kLog10Of2Times65536 >> 16) + 1;
  // The one extended step: the scaled value stays below 2.4e18, so every
  // integer here is exact in extended and fits a signed 64-bit integer. Its
  // 18 digits (a leading zero below 2^-680) are the 18-digit string.
  auto scaled =
      static_cast<std::uint64_t>(RoundToInteger(ScaleByPow10(Abs(value), 18 - decimal_exponent)));
  if (scaled >= kTenTo18) {
    scaled = DivideByTenRounded(scaled);
    ++decimal_exponent;
  }

  const int cut = decimal_exponent + decimal_limit;
  if (cut < 0) return rounded;
  const int keep = std::min(cut, significant_limit);

  // Only the first keep + 1 digits of the 18-digit string take part: the
  // kept ones and the one that decides, half up.
  const std::uint64_t head = DivideByPow10(scaled, std::size_t(17 - keep));
  rounded.kept = head / 10;
  rounded.length = keep;
  if (head % 10 >= 5 && ++rounded.kept == kPow10U64[std::size_t(keep)]) {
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

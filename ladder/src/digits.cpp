#include "digits.h"

#include <algorithm>
#include <cmath>

#include "pow10.h"

namespace luntram::detail {
namespace {

// 19728 / 65536 lies just below log10(2): D is the decimal exponent of the
// value or one less (for magnitudes of at least 2^-680).
constexpr int kLog10Of2Times65536 = 19728;
constexpr Extended kTenTo18 = 1e18L;  // exact: 10^18 < 2^64
constexpr std::uint64_t kSignificandIntegerBit = std::uint64_t{1} << 63;

DigitRecord NonFinite(const ExtendedBits& bits) noexcept {
  DigitRecord record;
  const bool integer_bit = bits.significand & kSignificandIntegerBit;
  if (bits.significand == kSignificandIntegerBit || !integer_bit) {
    record.exponent = DigitRecord::kInfinity;
    record.negative = bits.sign_exponent & kSignBit;
  } else {
    record.exponent = DigitRecord::kNotANumber;
  }
  return record;
}

// The 18-digit string of s, which lies below 10^18.
void WriteEighteenDigits(std::uint64_t s, std::array<char, 18>& out) noexcept {
  for (int i = 17; i >= 0; --i, s /= 10) out[std::size_t(i)] = char('0' + s % 10);
}

}  // namespace

DigitRecord GenerateDigits(Extended value, int significant_limit, int decimal_limit) noexcept {
  const ExtendedBits bits = BitsOf(value);
  const int biased = bits.sign_exponent & kExponentMask;
  DigitRecord record;
  if (biased == 0) return record;
  if (biased == kExponentMask) return NonFinite(bits);
  // An unnormal (integer bit clear, exponent not zero) is no x87 operand.
  if (!(bits.significand & kSignificandIntegerBit)) {
    record.exponent = DigitRecord::kNotANumber;
    return record;
  }

  // Arithmetic shift: the floor also for negative products.
  int decimal_exponent = ((biased - kExponentBias) * kLog10Of2Times65536 >> 16) + 1;
  Extended scaled = ScaleByPow10(std::fabs(value), 18 - decimal_exponent);
  scaled = std::rint(scaled);
  if (scaled >= kTenTo18) {
    scaled = scaled / 10;
    ++decimal_exponent;
  }
  scaled = std::rint(scaled);
  std::array<char, 18> string18;
  WriteEighteenDigits(static_cast<std::uint64_t>(scaled), string18);

  const int cut = decimal_exponent + decimal_limit;
  if (cut < 0) return record;
  const auto keep = static_cast<std::size_t>(std::min(cut, significant_limit));

  std::size_t count = keep;
  if (string18[keep] >= '5') {
    while (count > 0 && string18[count - 1] == '9') --count;
    if (count == 0) {
      string18[0] = '1';
      count = 1;
      ++decimal_exponent;
    } else {
      ++string18[count - 1];
    }
  } else {
    while (count > 0 && string18[count - 1] == '0') --count;
    if (count == 0) {
      record.exponent = static_cast<std::int16_t>(decimal_exponent);
      return record;
    }
  }
  record.exponent = static_cast<std::int16_t>(decimal_exponent);
  record.negative = bits.sign_exponent & kSignBit;
  record.count = static_cast<std::uint8_t>(count);
  std::copy_n(string18.begin(), count, record.digits.begin());
  return record;
}

}  // namespace luntram::detail

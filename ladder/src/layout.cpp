#include "layout.h"

#include <algorithm>
#include <string_view>

namespace luntram::detail {
namespace {

constexpr int kGroupSize = 3;
constexpr int kLowestPositionalExponent = -3;

// Separators are 1 to 4 bytes and digit runs short: a loop beats a call.
char* Put(char* out, std::string_view text) noexcept {
  for (const char c : text) *out++ = c;
  return out;
}

char* PutZeros(char* out, int count) noexcept {
  for (int i = 0; i < count; ++i) *out++ = '0';
  return out;
}

char* PutExponent(char* out, int exponent) noexcept {
  *out++ = 'E';
  if (exponent < 0) *out++ = '-';
  unsigned rest = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  char digits[8];
  char* first = digits + sizeof digits;
  do {
    *--first = char('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  return Put(out, std::string_view(first, std::size_t(digits + sizeof digits - first)));
}

// Digit i of the record, '0' past its end.
char DigitAt(const DigitRecord& record, int i) noexcept {
  return i < record.count ? record.digits[std::size_t(i)] : '0';
}

}  // namespace

char* WriteGrouped(char* out, const DigitRecord& record, int decimal_places,
                   const NumberFormat& format) noexcept {
  const int exponent = record.exponent;
  if (record.negative) *out++ = '-';
  if (exponent <= 0) {
    *out++ = '0';
  } else {
    for (int i = 0; i < exponent; ++i) {
      if (i != 0 && (exponent - i) % kGroupSize == 0) out = Put(out, format.thousand.View());
      *out++ = DigitAt(record, i);
    }
  }
  if (decimal_places <= 0) return out;
  out = Put(out, format.decimal.View());
  const int zeros = exponent < 0 ? std::min(-exponent, decimal_places) : 0;
  out = PutZeros(out, zeros);
  int next = std::max(exponent, 0);
  for (int written = zeros; written < decimal_places; ++written, ++next)
    *out++ = DigitAt(record, next);
  return out;
}

char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept {
  const int exponent = record.exponent;
  const int count = record.count;
  const std::string_view digits = record.Digits();
  if (record.negative) *out++ = '-';
  if (count == 0) {
    *out++ = '0';
  } else if (exponent > significant_limit || exponent < kLowestPositionalExponent) {
    *out++ = digits[0];
    if (count > 1) {
      out = Put(out, format.decimal.View());
      out = Put(out, digits.substr(1));
    }
    out = PutExponent(out, exponent - 1);
  } else if (exponent >= 1) {
    for (int i = 0; i < exponent; ++i) *out++ = DigitAt(record, i);
    if (count > exponent) {
      out = Put(out, format.decimal.View());
      out = Put(out, digits.substr(std::size_t(exponent)));
    }
  } else {
    *out++ = '0';
    out = Put(out, format.decimal.View());
    out = PutZeros(out, -exponent);
    out = Put(out, digits);
  }
  return out;
}

}  // namespace luntram::detail

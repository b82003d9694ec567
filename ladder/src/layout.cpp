#include "layout.h"

#include <algorithm>

namespace luntram::detail {
namespace {

constexpr int kGroupSize = 3;
constexpr int kLowestPositionalExponent = -3;

// Digit i of the record, '0' past its end.
char DigitAt(const DigitRecord& record, int i) noexcept {
  return i < record.count ? record.digits[std::size_t(i)] : '0';
}

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  if (exponent < 0) out += '-';
  const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  char buffer[8];
  char* p = buffer + sizeof buffer;
  unsigned rest = magnitude;
  do {
    *--p = char('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  out.append(p, buffer + sizeof buffer);
}

}  // namespace

void AppendGrouped(std::string& out, const DigitRecord& record, int decimal_places,
                   const NumberFormat& format) {
  const int exponent = record.exponent;
  if (record.negative) out += '-';
  if (exponent <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < exponent; ++i) {
      if (i != 0 && (exponent - i) % kGroupSize == 0) out += format.thousand.View();
      out += DigitAt(record, i);
    }
  }
  if (decimal_places <= 0) return;
  out += format.decimal.View();
  const int zeros = exponent < 0 ? std::min(-exponent, decimal_places) : 0;
  out.append(std::size_t(zeros), '0');
  int next = std::max(exponent, 0);
  for (int written = zeros; written < decimal_places; ++written, ++next)
    out += DigitAt(record, next);
}

void AppendGeneral(std::string& out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) {
  const int exponent = record.exponent;
  const int count = record.count;
  const std::string_view digits = record.Digits();
  if (record.negative) out += '-';
  if (count == 0) {
    out += '0';
  } else if (exponent > significant_limit || exponent < kLowestPositionalExponent) {
    out += digits[0];
    if (count > 1) {
      out += format.decimal.View();
      out += digits.substr(1);
    }
    AppendExponent(out, exponent - 1);
  } else if (exponent >= 1) {
    for (int i = 0; i < exponent; ++i) out += DigitAt(record, i);
    if (count > exponent) {
      out += format.decimal.View();
      out += digits.substr(std::size_t(exponent));
    }
  } else {
    out += '0';
    out += format.decimal.View();
    out.append(std::size_t(-exponent), '0');
    out += digits;
  }
}

}  // namespace luntram::detail

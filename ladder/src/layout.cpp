#include "layout.h"

#include <algorithm>

namespace luntram::detail {
namespace {

constexpr int kGroupSize = 3;
constexpr int kLowestPositionalExponent = -3;

// Both layouts write at most a sign, 18 digits, 6 thousand separators of up
// to 4 bytes (an integer part of at most 18 digits), a decimal separator, 18
// places or an exponent: well below the buffer. Texts are built on the stack
// and copied once.
class TextBuffer {
 public:
  void Put(char c) noexcept { *end_++ = c; }
  // Separators are 1 to 4 bytes and digit runs short: a loop beats a call.
  void Put(std::string_view text) noexcept {
    for (const char c : text) *end_++ = c;
  }
  void PutZeros(int count) noexcept {
    for (int i = 0; i < count; ++i) Put('0');
  }
  void PutExponent(int exponent) noexcept {
    Put('E');
    if (exponent < 0) Put('-');
    unsigned rest = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char digits[8];
    char* p = digits + sizeof digits;
    do {
      *--p = char('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    Put(std::string_view(p, std::size_t(digits + sizeof digits - p)));
  }
  std::string Text() const { return std::string(data_, std::size_t(end_ - data_)); }

 private:
  char data_[96];
  char* end_ = data_;
};

// Digit i of the record, '0' past its end.
char DigitAt(const DigitRecord& record, int i) noexcept {
  return i < record.count ? record.digits[std::size_t(i)] : '0';
}

}  // namespace

std::string GroupedLayout(const DigitRecord& record, int decimal_places,
                          const NumberFormat& format) {
  const int exponent = record.exponent;
  TextBuffer out;
  if (record.negative) out.Put('-');
  if (exponent <= 0) {
    out.Put('0');
  } else {
    for (int i = 0; i < exponent; ++i) {
      if (i != 0 && (exponent - i) % kGroupSize == 0) out.Put(format.thousand.View());
      out.Put(DigitAt(record, i));
    }
  }
  if (decimal_places > 0) {
    out.Put(format.decimal.View());
    const int zeros = exponent < 0 ? std::min(-exponent, decimal_places) : 0;
    out.PutZeros(zeros);
    int next = std::max(exponent, 0);
    for (int written = zeros; written < decimal_places; ++written, ++next)
      out.Put(DigitAt(record, next));
  }
  return out.Text();
}

std::string GeneralLayout(const DigitRecord& record, int significant_limit,
                          const NumberFormat& format) {
  const int exponent = record.exponent;
  const int count = record.count;
  const std::string_view digits = record.Digits();
  TextBuffer out;
  if (record.negative) out.Put('-');
  if (count == 0) {
    out.Put('0');
  } else if (exponent > significant_limit || exponent < kLowestPositionalExponent) {
    out.Put(digits[0]);
    if (count > 1) {
      out.Put(format.decimal.View());
      out.Put(digits.substr(1));
    }
    out.PutExponent(exponent - 1);
  } else if (exponent >= 1) {
    for (int i = 0; i < exponent; ++i) out.Put(DigitAt(record, i));
    if (count > exponent) {
      out.Put(format.decimal.View());
      out.Put(digits.substr(std::size_t(exponent)));
    }
  } else {
    out.Put('0');
    out.Put(format.decimal.View());
    out.PutZeros(-exponent);
    out.Put(digits);
  }
  return out.Text();
}

}  // namespace luntram::detail

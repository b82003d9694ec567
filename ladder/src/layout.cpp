#include "layout.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "luntram/format.h"
#include "rounding.h"

namespace luntram::detail {
namespace {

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

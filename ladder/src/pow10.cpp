/*
 * Scales a value by a power of ten through successive table factors, dividing for negative
 * exponents instead of multiplying by inexact negative powers.
 */
#include "pow10.h"

namespace luntram::detail {

Extended ScaleByPow10(Extended x, long n) noexcept {
  if (n == 0) return x;
  if (n <= -kScaleLimit) return 0.0L;
  const bool divide = n < 0;
  const long m = divide ? -n : n;
  const auto step = [&](Extended power) { x = divide ? x / power : x * power; };
  // For n = -600 the three steps divide by 10^24, 10^64 and 10^512.
  step(kPow10Table[m % 32]);
  if (const long k = (m / 32) % 16; k != 0) step(kPow10Table[kPow10By32Base + k]);
  if (const long k = m / 512; k != 0) step(kPow10Table[kPow10By512Base + k]);
  return x;
}

}  // namespace luntram::detail

// The power-of-ten table and the scaling shared by parsing and formatting.
#pragma once

#include <cassert>

#include "luntram/extended.h"

namespace luntram::detail {

#include "pow10_table.inc"

// Index of 10^(32k) and 10^(512k) in kPow10Table.
inline constexpr int kPow10By32Base = 31;   // k = 1..15 -> 32..46
inline constexpr int kPow10By512Base = 46;  // k = 1..9  -> 47..55

// Below this exponent the scaled value is +0; the callers never ask for
// this much upward.
inline constexpr int kScaleLimit = 5120;

// x * 10^n (x / 10^-n for n < 0) by up to three rounded steps with table
// entries: 10^(n mod 32), 10^(32 * ((n div 32) mod 16)), 10^(512 * (n div 512)).
// Requires n < kScaleLimit. Inlined: the parse and the digit generation call
// it once per number, mostly with |n| < 32, a single table step; and a call
// would hand the value over as a copy in memory (the x87's and WebAssembly's
// way), whose wide load waits for the narrow store of the sign and exponent.
[[gnu::always_inline]] inline Extended ScaleByPow10(Extended x, long n) noexcept {
  assert(n < kScaleLimit);
  if (n == 0) return x;
  if (n <= -kScaleLimit) return 0;
  const bool divide = n < 0;
  const long m = divide ? -n : n;
  const auto step = [&](Extended power) { x = divide ? x / power : x * power; };
  step(kPow10Table[m % 32]);
  if (m < 32) return x;
  if (const long k = (m / 32) % 16; k != 0) step(kPow10Table[kPow10By32Base + k]);
  if (const long k = m / 512; k != 0) step(kPow10Table[kPow10By512Base + k]);
  return x;
}

}  // namespace luntram::detail

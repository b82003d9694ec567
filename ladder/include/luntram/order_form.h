// The numbers of an order for a trading platform: plain decimals with "." in
// every locale, no grouping, rounded as a platform takes them.
#pragma once

#include <string>

#include "luntram/extended.h"

namespace luntram {

inline constexpr int kMaxOrderDigits = 10;

// The exact value of `price` rounded half to even to `digits` decimal places
// (0 <= digits <= kMaxOrderDigits): "1.29637", "-0.50", "1300". No sign for
// a value that rounds to zero. A non-finite value gives "INF", "-INF" or
// "NAN".
std::string OrderPrice(const Extended& price, int digits);

// `lot` rounded down (toward zero) to a whole multiple of `step` (> 0),
// written with as many decimal places as `step` has: 0.0375 with the step
// 0.01 gives "0.03". Both are taken as the decimals that their lot form shows
// (15 significant digits), so that a lot of 0,03 is three steps of 0,01 even
// though neither is exact in binary. A non-finite value gives "INF", "-INF"
// or "NAN".
std::string OrderVolume(const Extended& lot, const Extended& step);

// Whether `step` can be a lot step for OrderVolume: above 0 and not 0 in the
// lot form, which shows a denormal value as 0.
bool IsLotStep(const Extended& step);

}  // namespace luntram

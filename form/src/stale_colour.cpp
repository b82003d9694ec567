/*
 * Steps from the dimmed colour towards the normal text colour and returns the first mix whose
 * contrast with the face reaches kStaleMinimumContrast.
 */
#include "luntram/stale_colour.h"

#include <algorithm>
#include <cmath>

namespace luntram::form {
namespace {

constexpr int kSteps = 255;

double Linear(std::uint8_t channel) noexcept {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) noexcept {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

std::uint8_t Between(std::uint8_t from, std::uint8_t to, int step) noexcept {
  // The difference is an int and may be negative: from 200 to 100 at step 51 gives 200 - 20 = 180.
  const int value = from + static_cast<int>(std::lround((to - from) * step / double(kSteps)));
  return static_cast<std::uint8_t>(value);
}

}  // namespace

double ContrastRatio(Rgb first, Rgb second) noexcept {
  const double a = Luminance(first);
  const double b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb StaleTextColour(Rgb dimmed, Rgb text, Rgb face) noexcept {
  for (int step = 0; step < kSteps; ++step) {
    const Rgb mixed{Between(dimmed.red, text.red, step), Between(dimmed.green, text.green, step),
                    Between(dimmed.blue, text.blue, step)};
    if (ContrastRatio(mixed, face) >= kStaleMinimumContrast) return mixed;
  }
  // The last step would be the text colour itself, returned untested even if its contrast is below
  // the minimum.
  return text;
}

}  // namespace luntram::form

#include "luntram/text_contrast.h"

#include <cassert>
#include <cmath>

namespace luntram::form {
namespace {

double Linear(std::uint8_t channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int step, int steps) {
  return std::uint8_t(std::lround(from + (to - from) * double(step) / steps));
}

}  // namespace

double ContrastRatio(Rgb first, Rgb second) {
  const double a = Luminance(first) + 0.05;
  const double b = Luminance(second) + 0.05;
  return a > b ? a / b : b / a;
}

Rgb DimmedTextColour(Rgb text, Rgb background) {
  // The contrast falls as the colour moves from the text towards the
  // background (strictly so for greys); the search keeps a step known to
  // have enough of it, so that whatever the colours the result has.
  constexpr int kSteps = 256;
  if (ContrastRatio(text, background) < kDimmedTextContrast) return text;
  int low = 0;        // known to keep enough contrast
  int high = kSteps;  // the background itself, known not to
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    const Rgb mixed{Mix(text.red, background.red, middle, kSteps),
                    Mix(text.green, background.green, middle, kSteps),
                    Mix(text.blue, background.blue, middle, kSteps)};
    (ContrastRatio(mixed, background) >= kDimmedTextContrast ? low : high) = middle;
  }
  const Rgb dimmed{Mix(text.red, background.red, low, kSteps),
                   Mix(text.green, background.green, low, kSteps),
                   Mix(text.blue, background.blue, low, kSteps)};
  assert(ContrastRatio(dimmed, background) >= kDimmedTextContrast);
  return dimmed;
}

}  // namespace luntram::form

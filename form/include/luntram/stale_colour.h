// The colour of a stale cell's text: dimmed as the system dims unavailable
// text, but never fainter than a reader with low vision can still read
// against the cell's face (a contrast of 4.5 to 1), whatever colours the
// user's scheme gives.
#pragma once

#include <cstdint>

namespace luntram::form {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The least contrast a stale cell's text keeps against its face.
inline constexpr double kStaleMinimumContrast = 4.5;

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// in sRGB; symmetric.
double ContrastRatio(Rgb first, Rgb second) noexcept;

// `dimmed` if it reaches the minimum contrast against `face`; otherwise the
// colour nearest to `dimmed` on the way from it to `text` (in steps of one
// 255th) that reaches it; `text` itself when even that does not.
Rgb StaleTextColour(Rgb dimmed, Rgb text, Rgb face) noexcept;

}  // namespace luntram::form

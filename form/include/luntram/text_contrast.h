// The colour of a stale cell's text. Dimming by a fixed grey leaves it too
// faint to read on some backgrounds (a light grey on a light face, say); the
// dimmed colour is made from the colours the cell shows, so that it stays
// readable on every palette and still differs from current text.
#pragma once

#include <cstdint>

namespace luntram::form {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The least contrast of a text colour against its background that keeps
// normal-sized text readable.
inline constexpr double kLeastTextContrast = 4.5;

// The contrast ratio of two sRGB colours, (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter first: 1 for equal colours, 21 for black
// and white.
double ContrastRatio(Rgb first, Rgb second);

// The colour between `text` and `background` that lies nearest the
// background while its contrast against it is still kLeastTextContrast or
// more; `text` itself when that has less contrast already.
Rgb DimmedTextColour(Rgb text, Rgb background);

}  // namespace luntram::form

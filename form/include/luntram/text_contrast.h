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
// The contrast a dimmed colour is made with. Smoothed glyphs of small text
// never show their full colour: their strongest pixels fall some 5 % short
// of it in contrast (measured on the X server's pixels), so the colour drawn
// keeps a margin above kLeastTextContrast for the text seen to reach it.
inline constexpr double kDimmedTextContrast = 5.0;

// The contrast ratio of two sRGB colours, (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter first: 1 for equal colours, 21 for black
// and white.
double ContrastRatio(Rgb first, Rgb second);

// The colour between `text` and `background` that lies nearest the
// background while its contrast against it is still kDimmedTextContrast or
// more; `text` itself when that has less contrast already.
Rgb DimmedTextColour(Rgb text, Rgb background);

}  // namespace luntram::form

// The stale text colour: as dim as the scheme's grey, never under 4.5:1
// against the cell's face, in light, dark and high-contrast schemes.
#include "luntram/stale_colour.h"

#include <gtest/gtest.h>

namespace {

using luntram::form::ContrastRatio;
using luntram::form::kStaleMinimumContrast;
using luntram::form::Rgb;
using luntram::form::StaleTextColour;

TEST(ContrastRatioTest, KnownPairs) {
  struct Pair {
    Rgb first, second;
    double ratio;
  };
  // Worked out apart from this code (WCAG 2 relative luminance).
  const Pair pairs[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},
      {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.4781},
      {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.5422},
      {{0xA6, 0xA6, 0xA6}, {0xF5, 0xF5, 0xF5}, 2.2329},
      {{0x80, 0x80, 0x80}, {0x80, 0x80, 0x80}, 1.0},
      {{255, 0, 0}, {255, 255, 255}, 3.9985},
  };
  for (const Pair& pair : pairs)
    EXPECT_NEAR(ContrastRatio(pair.first, pair.second), pair.ratio, 1e-3);
}

struct Scheme {
  const char* name;
  Rgb dimmed, text, face;
};

class StaleTextColourTest : public testing::TestWithParam<Scheme> {};

TEST_P(StaleTextColourTest, ReachesTheMinimumAndNoMore) {
  const Scheme& s = GetParam();
  const Rgb colour = StaleTextColour(s.dimmed, s.text, s.face);
  EXPECT_GE(ContrastRatio(colour, s.face), kStaleMinimumContrast);
  // Each channel lies between the dimmed and the text colour.
  const auto between = [](int value, int from, int to) {
    return value >= std::min(from, to) && value <= std::max(from, to);
  };
  EXPECT_TRUE(between(colour.red, s.dimmed.red, s.text.red));
  EXPECT_TRUE(between(colour.green, s.dimmed.green, s.text.green));
  EXPECT_TRUE(between(colour.blue, s.dimmed.blue, s.text.blue));
  if (ContrastRatio(s.dimmed, s.face) >= kStaleMinimumContrast) {
    EXPECT_EQ(colour, s.dimmed);
  } else {
    // Still dimmed: the darkening stops at the first colour that is enough.
    EXPECT_NE(colour, s.text);
    EXPECT_LT(ContrastRatio(colour, s.face), kStaleMinimumContrast + 0.25);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, StaleTextColourTest,
    testing::Values(Scheme{"WineLight", {0xA6, 0xA6, 0xA6}, {0, 0, 0}, {0xF5, 0xF5, 0xF5}},
                    Scheme{"ClassicWindows", {0x6D, 0x6D, 0x6D}, {0, 0, 0}, {0xF0, 0xF0, 0xF0}},
                    Scheme{"Dark", {0x6E, 0x6E, 0x6E}, {0xFF, 0xFF, 0xFF}, {0x2B, 0x2B, 0x2B}},
                    Scheme{"HighContrastBlack", {0x3F, 0xF2, 0x3F}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
                    Scheme{"HighContrastWhite", {0x60, 0x00, 0x00}, {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
                    Scheme{
                        "GreyOnGrey", {0x9F, 0x9F, 0x9F}, {0x10, 0x10, 0x10}, {0xEF, 0xEF, 0xEF}}),
    [](const testing::TestParamInfo<Scheme>& row) { return std::string(row.param.name); });

TEST(StaleTextColourTest, ATextColourWithTooLittleContrastIsTakenAsItIs) {
  const Rgb text{0x90, 0x90, 0x90};
  EXPECT_EQ(StaleTextColour({0xC0, 0xC0, 0xC0}, text, {0xA0, 0xA0, 0xA0}), text);
}

}  // namespace

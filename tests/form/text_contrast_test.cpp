// The contrast of two colours, and the dimmed colour of a stale cell's text
// on the palettes a window meets.
#include "luntram/text_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using luntram::form::ContrastRatio;
using luntram::form::DimmedTextColour;
using luntram::form::kDimmedTextContrast;
using luntram::form::Rgb;

TEST(TextContrast, RatioOfKnownPairs) {
  struct Row {
    Rgb first, second;
    double ratio;
  };
  // Worked out by hand from the sRGB luminance (0.2126 R + 0.7152 G + 0.0722 B
  // of the linearised channels).
  for (const Row& row :
       {Row{{0, 0, 0}, {255, 255, 255}, 21.0}, Row{{255, 255, 255}, {0, 0, 0}, 21.0},
        Row{{120, 40, 200}, {120, 40, 200}, 1.0}, Row{{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
        Row{{0x9F, 0x9F, 0x9F}, {0xEF, 0xEF, 0xEF}, 2.30}, Row{{255, 0, 0}, {255, 255, 255}, 4.00}})
    EXPECT_NEAR(ContrastRatio(row.first, row.second), row.ratio, 0.01);
}

struct PaletteRow {
  const char* name;
  Rgb text;
  Rgb background;
};

class DimmedTextTest : public testing::TestWithParam<PaletteRow> {};

// Readable, yet plainly fainter than current text: between the text and the
// background channel by channel, with enough contrast, and as near the
// background as that allows (within 0.3 of the contrast aimed at).
TEST_P(DimmedTextTest, ReadableAndFainterThanText) {
  const Rgb text = GetParam().text;
  const Rgb background = GetParam().background;
  const Rgb dimmed = DimmedTextColour(text, background);
  EXPECT_GE(ContrastRatio(dimmed, background), kDimmedTextContrast);
  EXPECT_LT(ContrastRatio(dimmed, background), ContrastRatio(text, background) - 1.0);
  EXPECT_LT(ContrastRatio(dimmed, background), kDimmedTextContrast + 0.3);
  const auto between = [](int channel, int from, int to) {
    return channel >= std::min(from, to) && channel <= std::max(from, to);
  };
  EXPECT_TRUE(between(dimmed.red, text.red, background.red));
  EXPECT_TRUE(between(dimmed.green, text.green, background.green));
  EXPECT_TRUE(between(dimmed.blue, text.blue, background.blue));
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, DimmedTextTest,
    testing::Values(PaletteRow{"QtDefault", {0, 0, 0}, {0xEF, 0xEF, 0xEF}},
                    PaletteRow{"WindowsButtonFace", {0, 0, 0}, {0xF0, 0xF0, 0xF0}},
                    PaletteRow{"Dark", {0xFF, 0xFF, 0xFF}, {0x35, 0x35, 0x35}},
                    PaletteRow{"HighContrastBlack", {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
                    PaletteRow{"HighContrastWhite", {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
                    PaletteRow{"YellowOnBlack", {0xFF, 0xFF, 0}, {0, 0, 0}},
                    PaletteRow{"BlueOnCream", {0, 0, 0x80}, {0xFF, 0xF8, 0xDC}}),
    [](const testing::TestParamInfo<PaletteRow>& row) { return std::string(row.param.name); });

// Text that is too faint already cannot be dimmed further and stays as it is.
TEST(TextContrast, FaintTextStaysAsItIs) {
  for (const Rgb text : {Rgb{0x9F, 0x9F, 0x9F}, Rgb{0x70, 0x70, 0x70}})
    EXPECT_EQ(DimmedTextColour(text, {0xEF, 0xEF, 0xEF}), text);
}

}  // namespace

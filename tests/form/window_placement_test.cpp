// The centring of the window at its first showing.
#include "luntram/window_placement.h"

#include <gtest/gtest.h>

namespace {

using luntram::form::Position;

// The desktop size comes before the window size, width before height in both.
struct CentreRow {
  int desktop_width, desktop_height, window_width, window_height;
  Position expected;
};

class DesktopCentreTest : public testing::TestWithParam<CentreRow> {};

TEST_P(DesktopCentreTest, CentredByIntegerDivisionNeverBeforeTheOrigin) {
  const CentreRow& row = GetParam();
  EXPECT_EQ(luntram::form::DesktopCentre(row.desktop_width, row.desktop_height, row.window_width,
                                         row.window_height),
            row.expected);
}

// Each axis is half the spare room, rounded down: (1280 - 433) / 2 gives 423 and (1024 - 331) / 2
// gives 346. A desktop 400 wide has -33 to spare, so x is held at 0 while y is still centred at
// 346.
INSTANTIATE_TEST_SUITE_P(Rows, DesktopCentreTest,
                         testing::Values(CentreRow{1024, 768, 432, 334, {296, 217}},
                                         CentreRow{1280, 1024, 433, 331, {423, 346}},
                                         CentreRow{433, 331, 433, 331, {0, 0}},
                                         CentreRow{400, 1024, 433, 331, {0, 346}},
                                         CentreRow{1280, 300, 433, 331, {423, 0}},
                                         CentreRow{3840, 1080, 432, 334, {1704, 373}}));

}  // namespace

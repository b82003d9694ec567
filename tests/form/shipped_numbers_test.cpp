// The shipped number texts under the user's decimal separator, and which
// shown text follows a change of it.
#include "luntram/shipped_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using luntram::Separator;
using luntram::form::FindControl;

const Separator kComma = *Separator::FromUtf8(",");
const Separator kPoint = *Separator::FromUtf8(".");

// Each caption or list is derived from the control and the separator passed in, so the same
// control can be asked twice: Edit1 gives 1.30000 under the point and 1,30000 under the comma.
TEST(ShippedNumbersTest, MarkedControlsFollowTheSeparatorOthersStay) {
  EXPECT_EQ(luntram::form::ShownCaption(*FindControl("Edit1"), kPoint), "1.30000");
  EXPECT_EQ(luntram::form::ShownCaption(*FindControl("Edit1"), kComma), "1,30000");
  // Vectors compare by order and length as well as text, so a reordered or dropped lot fails here.
  // Whole lots such as 1 and 5 hold no separator and read the same under both.
  const std::vector<std::string> lots =
      luntram::form::ShownItems(*FindControl("ComboBox1"), kPoint);
  EXPECT_EQ(lots, (std::vector<std::string>{"0.01", "0.02", "0.03", "0.05", "0.1", "0.2", "0.3",
                                            "0.5", "1", "2", "3", "5"}));
  EXPECT_EQ(luntram::form::ShownItems(*FindControl("ComboBox2"), kPoint),
            (std::vector<std::string>{"Buy", "Sell"}));
  EXPECT_EQ(luntram::form::ShownItems(*FindControl("ComboBox3"), kPoint),
            (std::vector<std::string>{"50", "100", "150", "200", "250"}));
  // A caption that is no number but holds a comma is never touched.
  EXPECT_EQ(luntram::form::ShownCaption(*FindControl("Panel1"), kPoint), "№ Лота");
}

struct RelocalizeRow {
  const char* name;
  const char* shown;
  bool edited;
  Separator previous;
  Separator current;
  // No value means that the shown text has to stay as it is; the rows write this as {}.
  std::optional<std::string> result;
};

class RelocalizeTest : public testing::TestWithParam<RelocalizeRow> {};

// The control is Edit1 in each row, so the outcome depends only on the shown text, the edited flag
// and the two separators.
TEST_P(RelocalizeTest, OnlyTheUneditedShippedTextFollows) {
  const RelocalizeRow& row = GetParam();
  EXPECT_EQ(luntram::form::RelocalizedCaption(*FindControl("Edit1"), row.shown, row.edited,
                                              row.previous, row.current),
            row.result);
}

// A new text is expected only when shown equals the shipped number under the previous separator,
// the flag is false and the separator really changes. 1.30000 with a previous comma fails the
// first condition, since Edit1 would then have shown 1,30000. The retyped row has the right text,
// yet its flag alone keeps it.
INSTANTIATE_TEST_SUITE_P(
    Rows, RelocalizeTest,
    testing::Values(RelocalizeRow{"CommaToPoint", "1,30000", false, kComma, kPoint, "1.30000"},
                    RelocalizeRow{"PointToComma", "1.30000", false, kPoint, kComma, "1,30000"},
                    RelocalizeRow{"ShippedTextRetyped", "1,30000", true, kComma, kPoint, {}},
                    RelocalizeRow{"OwnPrice", "1,25", false, kComma, kPoint, {}},
                    RelocalizeRow{
                        "ShownUnderAnotherSeparator", "1.30000", false, kComma, kPoint, {}},
                    RelocalizeRow{"SeparatorUnchanged", "1,30000", false, kComma, kComma, {}}),
    [](const testing::TestParamInfo<RelocalizeRow>& row) { return std::string(row.param.name); });

// A plain TEST runs once under the bare suite name, while the rows above run under the prefix
// Rows/, so the two kinds do not clash over their fixture.
TEST(RelocalizeTest, AControlWithoutShippedNumbersNeverFollows) {
  EXPECT_EQ(luntram::form::RelocalizedCaption(*FindControl("Button1"), "Рассчитать", false, kComma,
                                              kPoint),
            std::nullopt);
}

}  // namespace

// Which box a failure gets and its texts.
#include "luntram/failure_box.h"

#include <gtest/gtest.h>

#include <string>

#include "luntram/errors.h"

namespace {

using luntram::form::BoxKind;

struct BoxRow {
  const char* name;
  // An exception_ptr lets one table hold thrown values of any type, even an int, without throwing
  // them.
  std::exception_ptr failure;
  BoxKind kind;
  const char* title;
  const char* text;
};

class RunningFailureBoxTest : public testing::TestWithParam<BoxRow> {};

// The name passed as "Luntram" is expected as the title of the error box only; "luntram.exe" is
// expected only inside the text of the start-up failure box.
TEST_P(RunningFailureBoxTest, ExceptionsGetTheErrorBoxOthersTheStartupFailureBox) {
  const luntram::form::FailureBox box = luntram::form::RunningFailureBox(
      luntram::DescribeFailure(GetParam().failure), "Luntram", "luntram.exe");
  EXPECT_EQ(box.kind, GetParam().kind);
  EXPECT_EQ(box.title, GetParam().title);
  EXPECT_EQ(box.text, GetParam().text);
}

// A message ending in a letter gains a period, while "done " ends in a blank and stays as it is.
// The thrown 42 carries no message, so its text has the line with the type's name and then an
// empty line where a message would stand.
INSTANTIATE_TEST_SUITE_P(
    Rows, RunningFailureBoxTest,
    testing::Values(BoxRow{"ConversionFailure",
                           std::make_exception_ptr(
                               luntram::EConvertError("'abc' is not a valid floating point value")),
                           BoxKind::Error, "Luntram", "'abc' is not a valid floating point value."},
                    BoxRow{"Overflow", std::make_exception_ptr(luntram::EOverflow()),
                           BoxKind::Error, "Luntram", "Floating point overflow."},
                    BoxRow{"MessageEndingInABlank",
                           std::make_exception_ptr(luntram::EConvertError("done ")), BoxKind::Error,
                           "Luntram", "done "},
                    BoxRow{"NoException", std::make_exception_ptr(42), BoxKind::StartupFailure,
                           "Application Error",
                           "Exception int in module luntram.exe at 00000000.\r\n\r\n"}),
    [](const testing::TestParamInfo<BoxRow>& row) { return std::string(row.param.name); });

// Before the loop even an Exception gets the start-up failure box, with the
// message and only a final period spared.
TEST(StartupFailureBoxTest, EveryFailureBeforeTheLoop) {
  // The same exception type gets the error box in the table above, so the function called decides
  // the box here, not the type. No title is passed in, as this box has a fixed one.
  const luntram::form::FailureBox box = luntram::form::StartupFailureBox(
      luntram::DescribeFailure(std::make_exception_ptr(luntram::EConvertError("x!"))),
      "luntram.exe");
  EXPECT_EQ(box.kind, BoxKind::StartupFailure);
  EXPECT_EQ(box.title, "Application Error");
  // Two lines, each ended by "\r\n": the first names type and module, the second is the message.
  // The "!" does not count as a period, so one is added after it.
  EXPECT_EQ(box.text, "Exception EConvertError in module luntram.exe at 00000000.\r\nx!.\r\n");
}

}  // namespace

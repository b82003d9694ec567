// The Win32 form against the form's behaviour written out once for every
// front end (tests/support/form_behaviour.tsv), where the form and keyboard
// tests do not reach, all through the system's accessibility interface as a
// reader asks: the names of the controls outside the result table, before
// and after a choice in the lists; the table's headers and cells after a
// worked command, walked from the form's object down; each written-out
// failure's box and the cells a reader hears as stale after it; the copied
// table; and what is announced after each kind of command and after a copy.
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "form_behaviour.h"
#include "luntram/result_table.h"
#include "msaa_objects.h"
#include "shown_table.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

namespace form = luntram::form;
using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

// The accessible name of the control's client area, as a reader asks for it.
std::string ReaderNameOf(HWND window) {
  const Object accessible = Object::OfWindow(window);
  return accessible ? accessible.Read().name : "(no accessible object)";
}

// The MSAA role for each written-out reader role.
long RoleFor(const std::string& reader_role) {
  static const std::map<std::string, long> roles = {
      {"Grouping", ROLE_SYSTEM_GROUPING},
      {"Text", ROLE_SYSTEM_TEXT},
      {"ComboBox", ROLE_SYSTEM_COMBOBOX},
      {"PushButton", ROLE_SYSTEM_PUSHBUTTON},
      {"ColumnHeader", ROLE_SYSTEM_COLUMNHEADER},
      {"RowHeader", ROLE_SYSTEM_ROWHEADER},
      {"Cell", ROLE_SYSTEM_CELL},
  };
  const auto found = roles.find(reader_role);
  return found != roles.end() ? found->second : 0;
}

class WindowBehaviourTest : public WindowFixture {
 protected:
  // Ctrl+C at the button, through the loop.
  void CopyByKey() {
    SetFocus(Control("Button1"));
    CtrlC();
  }
  // Each result cell's panel and what a reader gets of it.
  std::vector<std::pair<int, ReadObject>> ReadCells(const ShownTable& shown) {
    std::vector<std::pair<int, ReadObject>> read;
    for (std::size_t row = 1; row < shown.size(); ++row)
      for (std::size_t column = 1; column < 4; ++column) {
        const int panel = shown[row][column].panel;
        read.emplace_back(panel, Object::OfWindow(Form().Panel(panel)).Read());
      }
    return read;
  }
};

const std::string& ReaderNameOfPanel(int panel) {
  return ExpectedBehaviour().Control("Panel" + std::to_string(panel)).reader_name;
}

const ShownTable& Worked(std::string_view direction) {
  static const ShownTable buy = TableShowing(ExpectedBehaviour(), kBuyLadder);
  static const ShownTable sell = TableShowing(ExpectedBehaviour(), kSellLadder);
  return direction == "Buy" ? buy : sell;
}

TEST_F(WindowBehaviourTest, ReaderNamesOutsideTheTable) {
  Show();
  for (const bool chosen : {false, true}) {
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (control.role == "Panel") continue;
      SCOPED_TRACE(control.name + (chosen ? " after a choice" : ""));
      if (chosen && !control.items.empty()) Choose(control.name, control.items.front());
      EXPECT_EQ(ReaderNameOf(Control(control.name)), control.reader_name);
    }
  }
}

// Every control, the table's panels too, has the role written out.
TEST_F(WindowBehaviourTest, ReaderRolesAsWrittenOut) {
  Show();
  for (const ExpectedControl& control : ExpectedBehaviour().controls) {
    SCOPED_TRACE(control.name);
    ASSERT_NE(RoleFor(control.reader_role), 0) << control.reader_role;
    EXPECT_EQ(Object::OfWindow(Control(control.name)).Read().role, RoleFor(control.reader_role));
  }
}

TEST_F(WindowBehaviourTest, FailuresAsWrittenOut) {
  Show();
  ASSERT_FALSE(ExpectedBehaviour().failures.empty());
  Choose("ComboBox1", "0,01");
  Choose("ComboBox2", "Buy");
  Choose("ComboBox3", "50");
  for (const auto& failure : ExpectedBehaviour().failures) {
    SCOPED_TRACE(failure.entry);
    SetEntry("1,30000");
    Click("Button1");
    ASSERT_TRUE(boxes_.empty());
    SetEntry(failure.entry);
    Click("Button1");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Utf8(boxes_[0].box.text), failure.box_text);
    EXPECT_EQ(boxes_[0].box.title, L"Luntram");
    boxes_.clear();
  }
}

class WorkedLadderTest : public WindowBehaviourTest,
                         public testing::WithParamInterface<const char*> {};

// From the form's object down to the table, its rows and their cells: each
// header and row number named as written out, each cell by its place with
// the worked ladder's text as its value, each at the place the written-out
// table gives its panel.
TEST_P(WorkedLadderTest, TheTableAsAReaderGetsIt) {
  Show();
  RunCommand("1,30000", GetParam());
  ASSERT_TRUE(boxes_.empty());
  const ShownTable& shown = Worked(GetParam());
  const std::vector<Object> children = Object::OfWindow(Form().Handle()).Children();
  ASSERT_FALSE(children.empty());
  const Object& table = children.back();
  ASSERT_EQ(table.Read().role, ROLE_SYSTEM_TABLE);
  const std::vector<Object> rows = table.Children();
  ASSERT_EQ(rows.size(), shown.size());
  for (std::size_t row = 0; row < shown.size(); ++row) {
    const std::vector<Object> cells = rows[row].Children();
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t column = 0; column < 4; ++column) {
      const ShownCell& expected = shown[row][column];
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      const ReadObject read = cells[column].Read();
      const ReadObject own = Object::OfWindow(Form().Panel(expected.panel)).Read();
      EXPECT_EQ(read.name, ReaderNameOfPanel(expected.panel));
      EXPECT_EQ(std::tie(read.name, read.value, read.role), std::tie(own.name, own.value, own.role))
          << "not Panel" << expected.panel;
      if (row == 0 || column == 0) continue;
      EXPECT_EQ(read.value, expected.text);
      EXPECT_EQ(read.description, "");
    }
  }
}

// Ctrl+C puts the table on the clipboard as the written-out table shows it,
// in the form's tab-separated text with Windows line ends (a carriage return
// before each line feed).
TEST_P(WorkedLadderTest, TheCopiedTableIsTheShownOne) {
  Show();
  RunCommand("1,30000", GetParam());
  ASSERT_TRUE(boxes_.empty());
  const ShownTable& shown = Worked(GetParam());
  std::vector<std::array<std::string_view, form::kTableColumns>> rows(shown.size());
  for (std::size_t row = 0; row < shown.size(); ++row)
    for (std::size_t column = 0; column < 4; ++column) rows[row][column] = shown[row][column].text;
  CopyByKey();
  std::string expected;
  for (const char c : form::TabSeparated(rows)) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  EXPECT_EQ(ClipboardText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Directions, WorkedLadderTest, testing::Values("Buy", "Sell"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return std::string(row.param);
                         });

// After each written-out failure that follows the worked command, a reader
// hears the stale word on exactly the failure's cells, each still with the
// worked ladder's text, and on none once the next command completes.
TEST_F(WindowBehaviourTest, StaleCellsAsWrittenOut) {
  Show();
  const std::string& stale_word = ExpectedBehaviour().Text("stale-cell");
  const ShownTable& worked = Worked("Buy");
  std::map<int, std::string> worked_text;
  for (std::size_t row = 1; row < worked.size(); ++row)
    for (std::size_t column = 1; column < 4; ++column)
      worked_text[worked[row][column].panel] = worked[row][column].text;
  for (const auto& failure : ExpectedBehaviour().failures) {
    SCOPED_TRACE(failure.entry);
    RunCommand("1,30000", "Buy");
    RunCommand(failure.entry, "Buy");
    ASSERT_EQ(boxes_.size(), 1u);
    boxes_.clear();
    std::vector<int> heard_stale;
    for (const auto& [panel, read] : ReadCells(worked)) {
      SCOPED_TRACE("Panel" + std::to_string(panel));
      if (read.description == stale_word) {
        heard_stale.push_back(panel);
        EXPECT_EQ(read.value, worked_text.at(panel));
      } else {
        EXPECT_EQ(read.description, "");
      }
      EXPECT_EQ(read.name, ReaderNameOfPanel(panel));
    }
    std::sort(heard_stale.begin(), heard_stale.end());
    EXPECT_EQ(heard_stale, failure.stale);

    RunCommand("1,30000", "Sell");
    ASSERT_TRUE(boxes_.empty());
    for (const auto& [panel, read] : ReadCells(worked)) EXPECT_EQ(read.description, "") << panel;
  }
}

// Exactly the written-out texts, once each, as a reader's WinEvent hook
// hears them: after a command without a direction, after a worked command,
// after a copy; nothing after a failure.
TEST_F(WindowBehaviourTest, AnnouncementsAsWrittenOut) {
  Show();
  AnnouncementListener listener;
  ASSERT_TRUE(listener.Hooked());
  const auto heard = [&] {
    Pump();
    return listener.TakeNames();
  };
  const auto& announcements = ExpectedBehaviour().announcements;
  Click("Button1");  // as the window opens: no direction chosen
  EXPECT_EQ(heard(), std::vector<std::string>{announcements.at(0)});
  RunCommand("1,30000", "Buy");
  EXPECT_EQ(heard(), std::vector<std::string>{announcements.at(8)});
  for (const auto& failure : ExpectedBehaviour().failures) {
    RunCommand(failure.entry, "Buy");
    EXPECT_EQ(heard(), std::vector<std::string>{}) << failure.entry;
  }
  EXPECT_EQ(boxes_.size(), ExpectedBehaviour().failures.size());
  RunCommand("1,30000", "Sell");
  EXPECT_EQ(heard(), std::vector<std::string>{announcements.at(8)});
  CopyByKey();
  EXPECT_EQ(heard(), std::vector<std::string>{ExpectedBehaviour().Text("table-copied")});
}

}  // namespace
}  // namespace luntram::test

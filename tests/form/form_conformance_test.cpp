// form/'s rules against the form's behaviour written out by hand
// (tests/support/form_behaviour.tsv): the control table, the Tab cycle, the
// window's extents as the table is revealed, what a reader hears, the result
// table's panels and captions, the fixed texts, the lists' search text, and
// what a failed command says and leaves stale. Every front end checks its
// real controls against the same file.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fake_window.h"
#include "form_behaviour.h"
#include "luntram/announcements.h"
#include "luntram/application_text.h"
#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/failure_box.h"
#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/search_text.h"
#include "luntram/separators.h"
#include "luntram/stale_cells.h"
#include "luntram/utf.h"

namespace {

namespace form = luntram::form;
using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

const char* RoleName(form::Role role) {
  switch (role) {
    case form::Role::GroupFrame:
      return "GroupFrame";
    case form::Role::Edit:
      return "Edit";
    case form::Role::DropDownList:
      return "DropDownList";
    case form::Role::Button:
      return "Button";
    case form::Role::Panel:
      return "Panel";
  }
  return "";
}

const char* ReaderRoleName(form::ReaderRole role) {
  switch (role) {
    case form::ReaderRole::Grouping:
      return "Grouping";
    case form::ReaderRole::Text:
      return "Text";
    case form::ReaderRole::ComboBox:
      return "ComboBox";
    case form::ReaderRole::PushButton:
      return "PushButton";
    case form::ReaderRole::ColumnHeader:
      return "ColumnHeader";
    case form::ReaderRole::RowHeader:
      return "RowHeader";
    case form::ReaderRole::Cell:
      return "Cell";
    case form::ReaderRole::StaticText:
      return "StaticText";
  }
  return "";
}

// The reader's role that each part of the table is announced as.
const char* ReaderRoleOfPart(form::TablePart part) {
  switch (part) {
    case form::TablePart::ColumnHeader:
      return "ColumnHeader";
    case form::TablePart::RowHeader:
      return "RowHeader";
    case form::TablePart::Cell:
      return "Cell";
    case form::TablePart::None:
      break;
  }
  return nullptr;
}

std::string PanelName(int panel) { return "Panel" + std::to_string(panel); }

TEST(FormConformance, EveryControlAsWrittenOut) {
  const auto& expected = ExpectedBehaviour().controls;
  const auto controls = form::Controls();
  ASSERT_EQ(expected.size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const form::Control& control = controls[i];
    const ExpectedControl& want = expected[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(control.name, want.name);
    EXPECT_STREQ(RoleName(control.role), want.role.c_str());
    EXPECT_EQ(control.parent, want.parent);
    EXPECT_EQ(control.bounds, (form::Bounds{want.left, want.top, want.width, want.height}));
    EXPECT_EQ(control.caption, want.caption);
    EXPECT_EQ(std::vector<std::string>(control.items.begin(), control.items.end()), want.items);
    EXPECT_EQ(control.tab_order, want.tab_order);
    EXPECT_EQ(control.visible, want.visible);
    EXPECT_EQ(control.shipped_numbers, want.shipped_numbers);
    EXPECT_EQ(control.right_to_left_reading, want.right_to_left);
    EXPECT_EQ(form::TakesTabFocus(control.role), want.tab_place >= 0);
    EXPECT_EQ(form::FindControl(want.name), &control);
  }
  EXPECT_EQ(form::FindControl("Panel37"), nullptr);
  EXPECT_EQ(form::FindControl(form::kFormName), nullptr);
  EXPECT_EQ(form::kFormCaption, ExpectedBehaviour().Text("form-caption"));
}

TEST(FormConformance, TabCycleAsWrittenOut) {
  std::vector<std::string> cycle;
  for (const form::Control* control : form::TabCycle()) cycle.emplace_back(control->name);
  EXPECT_EQ(cycle, ExpectedBehaviour().TabCycle());
  EXPECT_EQ(cycle.size(), 5u);
}

// The client size fitted to the visible direct children: compact at start,
// growing as the reveal shows Panel1..Panel36 in order, full at its end.
TEST(FormConformance, VisibleExtentFollowsTheReveal) {
  const auto& behaviour = ExpectedBehaviour();
  std::set<std::string> shown;
  for (const form::Control& control : form::Controls()) {
    if (control.visible) shown.emplace(control.name);
  }
  const auto extent = [&] {
    return form::VisibleExtent(
        [&](const form::Control& control) { return shown.count(std::string(control.name)) > 0; });
  };
  std::optional<form::Bounds> now = extent();
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(*now, (form::Bounds{0, 0, behaviour.compact.width, behaviour.compact.height}));
  int height = behaviour.compact.height;
  for (int panel = 1; panel <= luntram::kLastPanel; ++panel) {
    shown.insert(PanelName(panel));
    const auto grows = behaviour.reveal.find(PanelName(panel));
    if (grows != behaviour.reveal.end()) height = grows->second;
    now = extent();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(*now, (form::Bounds{0, 0, behaviour.compact.width, height})) << PanelName(panel);
  }
  EXPECT_EQ(*now, (form::Bounds{0, 0, behaviour.full.width, behaviour.full.height}));
  EXPECT_EQ(behaviour.full.width, form::kClientWidth);
  EXPECT_EQ(behaviour.full.height, form::kClientHeight);
}

// Only the form's own children count: an input inside a frame adds nothing,
// and with nothing of the form shown there is no extent at all.
TEST(FormConformance, VisibleExtentCountsOnlyTheFormsChildren) {
  const auto only = [](std::set<std::string> names) {
    return form::VisibleExtent(
        [&](const form::Control& control) { return names.count(std::string(control.name)) > 0; });
  };
  EXPECT_EQ(only({}), std::nullopt);
  EXPECT_EQ(only({"Edit1", "ComboBox2", "ComboBox3"}), std::nullopt);
  const ExpectedControl& lot = ExpectedBehaviour().Control("ComboBox1");
  EXPECT_EQ(only({"ComboBox1", "Edit1"}), (form::Bounds{lot.left, lot.top, lot.width, lot.height}));
  const ExpectedControl& last = ExpectedBehaviour().Control("Panel36");
  const ExpectedControl& header = ExpectedBehaviour().Control("Panel1");
  EXPECT_EQ(only({"Panel1", "Panel36"}),
            (form::Bounds{header.left, header.top, last.left + last.width - header.left,
                          last.top + last.height - header.top}));
}

TEST(FormConformance, ReaderNamesAndRolesAsWrittenOut) {
  for (const ExpectedControl& want : ExpectedBehaviour().controls) {
    SCOPED_TRACE(want.name);
    const form::Control& control = *form::FindControl(want.name);
    EXPECT_EQ(form::ReaderName(control), want.reader_name);
    EXPECT_STREQ(ReaderRoleName(form::ReaderRoleOf(control)), want.reader_role.c_str());
    const char* part = ReaderRoleOfPart(form::PartOfTable(control));
    if (part != nullptr) {
      EXPECT_EQ(part, want.reader_role);
    } else {
      EXPECT_NE(want.reader_role, "ColumnHeader");
      EXPECT_NE(want.reader_role, "RowHeader");
      EXPECT_NE(want.reader_role, "Cell");
    }
  }
}

// Every panel has one place in the table, the header row's panels are the
// column headers and each row's first one its row header; the core's cells
// of each level are the table's entry, lot and profit columns.
TEST(FormConformance, TablePanelsAndCaptionsAsWrittenOut) {
  const auto& table = ExpectedBehaviour().table;
  ASSERT_EQ(table.size(), std::size_t(form::kTableRows));
  std::set<int> panels;
  for (int row = 0; row < form::kTableRows; ++row) {
    for (std::size_t column = 0; column < form::kTableColumns; ++column) {
      const int panel = table[std::size_t(row)][column];
      SCOPED_TRACE(PanelName(panel));
      EXPECT_EQ(form::TablePanel(row, column), panel);
      panels.insert(panel);
      const std::string& role = ExpectedBehaviour().Control(PanelName(panel)).reader_role;
      EXPECT_EQ(role, row == 0 ? "ColumnHeader" : column == 0 ? "RowHeader" : "Cell");
    }
    if (row == 0) continue;
    EXPECT_EQ(form::RowCaption(row),
              ExpectedBehaviour().Control(PanelName(table[std::size_t(row)][0])).caption);
    EXPECT_EQ(luntram::EntryCell(row), table[std::size_t(row)][1]);
    EXPECT_EQ(luntram::LotCell(row), table[std::size_t(row)][2]);
    EXPECT_EQ(luntram::ProfitCell(row), table[std::size_t(row)][3]);
  }
  EXPECT_EQ(panels.size(), std::size_t(luntram::kLastPanel));
  for (std::size_t column = 0; column < form::kTableColumns; ++column) {
    EXPECT_EQ(form::ColumnCaption(column),
              ExpectedBehaviour().Control(PanelName(table[0][column])).caption);
  }
}

TEST(FormConformance, FixedTextsAsWrittenOut) {
  const auto& behaviour = ExpectedBehaviour();
  EXPECT_EQ(form::kCopyTableCaption, behaviour.Text("copy-table"));
  EXPECT_EQ(form::kTableCopiedAnnouncement, behaviour.Text("table-copied"));
  EXPECT_EQ(form::kStaleCellWord, behaviour.Text("stale-cell"));
  ASSERT_FALSE(behaviour.announcements.empty());
  // Written out by the levels computed; 0 is the command without a direction.
  for (const auto& [levels, text] : behaviour.announcements) {
    EXPECT_EQ(levels == 0 ? form::CommandAnnouncement(false) : form::LevelsComputedText(levels),
              text)
        << levels;
  }
  EXPECT_EQ(form::CommandAnnouncement(true), behaviour.announcements.at(luntram::kLevels));
}

// The search text after each written-out key sequence, and the item that
// each key chooses over form/'s items (none: the choice stays).
TEST(FormConformance, SearchTextsAsWrittenOut) {
  ASSERT_FALSE(ExpectedBehaviour().searches.empty());
  for (const auto& want : ExpectedBehaviour().searches) {
    SCOPED_TRACE(want.list + " " + want.text);
    form::SearchText search;
    const auto start = std::chrono::milliseconds(10'000);
    const auto& shipped = form::FindControl(want.list)->items;
    const std::vector<std::string> items(shipped.begin(), shipped.end());
    std::u16string text;
    std::string chosen;
    for (const auto& key : want.keys) {
      text = search.Type(luntram::Utf16<char16_t>(key.characters), start + key.at);
      if (const auto first = form::FirstItemBeginningWith(items, text)) chosen = items[*first];
    }
    std::string typed;
    luntram::Utf8Into(std::u16string_view(text), typed);
    EXPECT_EQ(typed, want.text);
    EXPECT_EQ(chosen, want.chosen);
  }
}

// After a completed command, each written-out failure: the box it gets and
// its text, and the cells it leaves stale.
TEST(FormConformance, FailuresAsWrittenOut) {
  luntram::InitFloatingPoint();
  luntram::SetRegionalSeparators(
      {*luntram::Separator::FromUtf8(","), *luntram::Separator::FromUtf8(" ")});
  ASSERT_FALSE(ExpectedBehaviour().failures.empty());
  for (const auto& want : ExpectedBehaviour().failures) {
    SCOPED_TRACE(want.entry);
    luntram::test::FakeWindow<form::TableWindow> window;
    form::StaleCells cells;
    cells.RunCommand(window);
    window.inputs.entry = want.entry;
    std::exception_ptr failure;
    try {
      cells.RunCommand(window);
    } catch (const luntram::Exception&) {
      failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    const luntram::FailureDescription described = luntram::DescribeFailure(failure);
    EXPECT_TRUE(described.is_exception);
    const form::FailureBox box = form::RunningFailureBox(described, "luntram", "luntram.exe");
    EXPECT_EQ(box.kind, form::BoxKind::Error);
    EXPECT_EQ(box.title, "luntram");
    EXPECT_EQ(box.text, want.box_text);
    std::vector<int> stale;
    for (int panel = luntram::EntryCell(1); panel <= luntram::kLastPanel; ++panel) {
      if (cells.IsStale(panel)) stale.push_back(panel);
    }
    EXPECT_EQ(stale, want.stale);
    EXPECT_EQ(std::set<int>(stale.begin(), stale.end()), window.stale);
  }
}

}  // namespace

// What a screen reader gets of the Win32 form through the system's
// accessibility interface, asked as a reader asks (AccessibleObjectFromWindow,
// AccessibleChildren, accNavigate, a WinEvent hook with
// AccessibleObjectFromEvent): every control's name and role; every cell's
// name and number after a command; the table of rows from the form's object
// down; the lot list's name after a choice; "устарело" on each stale cell;
// one announcement per command and per copy; and the stale text's contrast
// as the screen shows it, in the default and the high-contrast schemes.
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/text_contrast.h"
#include "msaa_objects.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

namespace form = luntram::form;

constexpr std::string_view kStale = "устарело";

// The role a reader announces for each control, written out by name.
std::map<std::string, long, std::less<>> ExpectedRoles() {
  // The transparent std::less<> lets a name be looked up without first becoming a std::string.
  // Panel12 is listed here because it falls between the two numbered ranges below.
  std::map<std::string, long, std::less<>> roles = {
      {"GroupBox1", ROLE_SYSTEM_GROUPING},  {"GroupBox2", ROLE_SYSTEM_GROUPING},
      {"GroupBox3", ROLE_SYSTEM_GROUPING},  {"GroupBox4", ROLE_SYSTEM_GROUPING},
      {"Edit1", ROLE_SYSTEM_TEXT},          {"ComboBox1", ROLE_SYSTEM_COMBOBOX},
      {"ComboBox2", ROLE_SYSTEM_COMBOBOX},  {"ComboBox3", ROLE_SYSTEM_COMBOBOX},
      {"Button1", ROLE_SYSTEM_PUSHBUTTON},  {"Panel1", ROLE_SYSTEM_COLUMNHEADER},
      {"Panel2", ROLE_SYSTEM_COLUMNHEADER}, {"Panel12", ROLE_SYSTEM_COLUMNHEADER},
      {"Panel3", ROLE_SYSTEM_COLUMNHEADER},
  };
  // Panel4 to Panel11 number the rows; Panel13 to Panel36 are the cells.
  for (int panel = 4; panel <= 11; ++panel)
    roles.emplace("Panel" + std::to_string(panel), ROLE_SYSTEM_ROWHEADER);
  for (int panel = 13; panel <= 36; ++panel)
    roles.emplace("Panel" + std::to_string(panel), ROLE_SYSTEM_CELL);
  return roles;
}

class WindowReaderTest : public WindowFixture {
 protected:
  // Every cell's name is its row and column, its value the text it shows,
  // and its description says "устарело" exactly while it is stale.
  void ExpectCellsRead(const std::set<int>& stale) {
    for (int row = 1; row <= kLevels; ++row) {
      for (std::size_t column = 1; column < form::kTableColumns; ++column) {
        const int panel = form::TablePanel(row, column);
        SCOPED_TRACE("Panel" + std::to_string(panel));
        const ReadObject read = Object::OfWindow(Form().Panel(panel)).Read();
        ASSERT_TRUE(read.found);
        EXPECT_EQ(read.name, "№ Лота " + std::to_string(row) + ", " +
                                 std::string(form::ColumnCaption(column)));
        EXPECT_EQ(read.value, PanelCaption(panel));
        EXPECT_EQ(read.description, stale.count(panel) != 0 ? kStale : "");
      }
    }
  }

  const std::map<std::string, long, std::less<>> roles_ = ExpectedRoles();
};

TEST_F(WindowReaderTest, EveryControlNamedAndRoled) {
  Show();
  for (const form::Control& control : form::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    const ReadObject read = Object::OfWindow(Control(control.name)).Read();
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.name, form::ReaderName(control));
    const auto expected = roles_.find(control.name);
    ASSERT_NE(expected, roles_.end()) << "no role written out";
    EXPECT_EQ(read.role, expected->second);
  }
}

// The number is the value, not only a description; after a failure the
// cells it did not reach say they are out of date until a command completes.
TEST_F(WindowReaderTest, CellsReadTheirNumbersAndTheirStaleness) {
  Show();
  RunCommand("1,30000", "Buy");
  ASSERT_TRUE(boxes_.empty());
  ASSERT_EQ(PanelCaption(form::TablePanel(2, 1)), "1,29850");
  ExpectCellsRead({});

  // The entry is no number: only row 1's entry and lot are written.
  SetEntry("abc");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  std::set<int> stale;
  for (int cell = EntryCell(1); cell <= kLastPanel; ++cell) stale.insert(cell);
  stale.erase(EntryCell(1));
  stale.erase(LotCell(1));
  ExpectCellsRead(stale);

  RunCommand("1,30000", "Sell");
  ASSERT_EQ(boxes_.size(), 1u);
  ExpectCellsRead({});
}

// From the form's object down: the controls, then a table of nine rows
// (headers first), each row named by its number and holding its four
// panels; a cell's parent is its row, and it moves by row and column.
TEST_F(WindowReaderTest, TheTableIsATableOfRows) {
  Show();
  RunCommand("1,30000", "Buy");
  const Object form = Object::OfWindow(Form().Handle());
  const std::vector<Object> children = form.Children();
  ASSERT_FALSE(children.empty());
  std::vector<std::string> names;
  for (const Object& child : children) names.push_back(child.Read().name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Позиция входа в рынок", "Стартовый лот", "Стартовый лот",
                                      "Направление", "Профит pips", "Рассчитать", ""}));
  const Object& table = children.back();
  EXPECT_EQ(table.Read().role, ROLE_SYSTEM_TABLE);
  EXPECT_EQ(table.Read().state & STATE_SYSTEM_INVISIBLE, 0);

  const std::vector<Object> rows = table.Children();
  ASSERT_EQ(rows.size(), std::size_t(form::kTableRows));
  std::vector<std::string> header;
  for (const Object& cell : rows[0].Children()) header.push_back(cell.Read().name);
  EXPECT_EQ(header, (std::vector<std::string>{"№ Лота", "Цена открытия", "Колличество лотов",
                                              "Цена Проита"}));

  // Row 2 of the worked Buy ladder, as a reader walks it.
  const ReadObject row = rows[2].Read();
  EXPECT_EQ(row.role, ROLE_SYSTEM_ROW);
  EXPECT_EQ(row.name, "№ Лота 2");
  std::vector<std::string> walked;
  for (const Object& cell : rows[2].Children()) {
    const ReadObject read = cell.Read();
    walked.push_back(read.name + " | " + read.value);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"№ Лота 2 | ", "№ Лота 2, Цена открытия | 1,29850",
                                              "№ Лота 2, Колличество лотов | 0,02",
                                              "№ Лота 2, Цена Проита | 1,29950"}));

  const Object entry = Object::OfWindow(Form().Panel(form::TablePanel(2, 1)));
  EXPECT_EQ(entry.Parent().Read().name, "№ Лота 2");
  EXPECT_EQ(entry.Parent().Parent().Read().role, ROLE_SYSTEM_TABLE);
  EXPECT_EQ(entry.Navigate(NAVDIR_DOWN).Read().value, "1,29638");
  EXPECT_EQ(entry.Navigate(NAVDIR_UP).Read().value, "1,30000");
  EXPECT_EQ(entry.Navigate(NAVDIR_RIGHT).Read().name, "№ Лота 2, Колличество лотов");
  EXPECT_EQ(entry.Navigate(NAVDIR_LEFT).Read().name, "№ Лота 2");
  EXPECT_FALSE(Object::OfWindow(Form().Panel(form::TablePanel(8, 3))).Navigate(NAVDIR_DOWN));
  EXPECT_EQ(rows[2].Navigate(NAVDIR_NEXT).Read().name, "№ Лота 3");
}

TEST_F(WindowReaderTest, TheHiddenTableIsInvisible) {
  Show();
  const std::vector<Object> children = Object::OfWindow(Form().Handle()).Children();
  ASSERT_FALSE(children.empty());
  EXPECT_NE(children.back().Read().state & STATE_SYSTEM_INVISIBLE, 0);
}

// Chosen by the keyboard, the list keeps the frame's caption as its name and
// gives the item as its value.
TEST_F(WindowReaderTest, TheLotListKeepsItsNameAfterAChoice) {
  Show();
  SetFocus(Control("ComboBox1"));
  Key(VK_DOWN);
  ASSERT_EQ(ListText("ComboBox1"), "0,01");
  ReadObject read = Object::OfWindow(Control("ComboBox1")).Read();
  EXPECT_EQ(read.name, "Стартовый лот");
  EXPECT_EQ(read.value, "0,01");
  EXPECT_EQ(read.role, ROLE_SYSTEM_COMBOBOX);

  Type("ComboBox1", L'5', now_ + std::chrono::seconds(1));
  ASSERT_EQ(ListText("ComboBox1"), "5");
  read = Object::OfWindow(Control("ComboBox1")).Read();
  EXPECT_EQ(read.name, "Стартовый лот");
  EXPECT_EQ(read.value, "5");
  // A reader going up from the list reaches the form, not a bare window.
  EXPECT_EQ(Object::OfWindow(Control("ComboBox1")).Parent().Read().name, "Лунтрам");
  EXPECT_EQ(Object::OfWindow(Control("ComboBox2")).Parent().Read().name, "Направление");
}

// One announcement after each completed command, the one that computed
// nothing for want of a direction included, and after a copy; none after a
// failure (its box speaks).
TEST_F(WindowReaderTest, EachResultIsAnnouncedOnce) {
  Show();
  AnnouncementListener listener;
  ASSERT_TRUE(listener.Hooked());
  const auto heard = [&] {
    Pump();
    return listener.TakeNames();
  };

  Click("Button1");  // no direction chosen: an empty table
  EXPECT_EQ(heard(), std::vector<std::string>{"Направление не выбрано: ничего не рассчитано"});

  RunCommand("1,30000", "Buy");
  ASSERT_TRUE(boxes_.empty());
  EXPECT_EQ(heard(), std::vector<std::string>{"Рассчитано: 8 уровней"});

  SetEntry("abc");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(heard(), std::vector<std::string>{});

  RunCommand("1,30000", "Sell");
  EXPECT_EQ(heard(), std::vector<std::string>{"Рассчитано: 8 уровней"});

  SetFocus(Control("Button1"));
  CtrlC();
  EXPECT_EQ(heard(), std::vector<std::string>{"Таблица скопирована"});
}

// The screen's pixels of a panel's inner area.
struct Shot {
  form::Rgb face;
  // The pixel that stands out most from the face: the text's colour where a
  // glyph covers a whole pixel.
  form::Rgb text;
  double contrast = 1;
  friend bool operator==(const Shot&, const Shot&) = default;
};

Shot TakeShot(HWND panel) {
  RECT rect;
  GetWindowRect(panel, &rect);
  InflateRect(&rect, -2, -2);  // inside the bevel
  const HDC screen = GetDC(nullptr);
  std::map<COLORREF, int> counts;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) ++counts[GetPixel(screen, x, y)];
  }
  ReleaseDC(nullptr, screen);
  const auto rgb = [](COLORREF colour) {
    return form::Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  };
  Shot shot;
  const auto face =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (face == counts.end()) return shot;
  shot.face = rgb(face->first);
  for (const auto& [colour, count] : counts) {
    const double contrast = form::ContrastRatio(rgb(colour), shot.face);
    if (contrast > shot.contrast) {
      shot.contrast = contrast;
      shot.text = rgb(colour);
    }
  }
  return shot;
}

std::string Hex(form::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

// System colours for one test, given back afterwards.
class SchemeColours {
 public:
  explicit SchemeColours(const std::map<int, COLORREF>& colours) {
    for (const auto& [element, colour] : colours) {
      elements_.push_back(element);
      saved_.push_back(GetSysColor(element));
      wanted_.push_back(colour);
    }
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data());
  }
  ~SchemeColours() {
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
  }
  SchemeColours(const SchemeColours&) = delete;
  SchemeColours& operator=(const SchemeColours&) = delete;

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> saved_;
  std::vector<COLORREF> wanted_;
};

struct SchemeRow {
  const char* name;
  // Empty: the system's own scheme.
  std::map<int, COLORREF> colours;
  // Whether the scheme's own dimmed text colour is readable on its face, and
  // so is the one a stale cell takes.
  bool own_grey_readable = false;
};

void PrintTo(const SchemeRow& row, std::ostream* out) { *out << row.name; }

class StaleContrastTest : public WindowReaderTest, public testing::WithParamInterface<SchemeRow> {};

// On the screen, after a failed command, a stale cell's text keeps 4.5:1
// against its face, and stays dimmer than a current cell's; a scheme whose
// own dimmed colour is readable (a high-contrast one) keeps it.
TEST_P(StaleContrastTest, StaleTextIsReadableOnTheScreen) {
  const SchemeColours scheme(GetParam().colours);
  Show();
  RunCommand("1,30000", "Buy");
  SetEntry("abc");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  RedrawWindow(Form().Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Wine puts a window's painting on the screen a little later, from the
  // message loop: the shots count once two in a row agree and show text.
  constexpr int kTries = 60;
  Shot stale;
  Shot current;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    Pump();
    Sleep(50);
    const Shot stale_now = TakeShot(Form().Panel(form::TablePanel(8, 3)));
    const Shot current_now = TakeShot(Form().Panel(EntryCell(1)));
    const bool settled =
        stale_now == stale && current_now == current && stale.contrast > 1 && current.contrast > 1;
    stale = stale_now;
    current = current_now;
    if (settled) break;
  }
  std::cout << GetParam().name << ": stale " << Hex(stale.text) << " on " << Hex(stale.face) << " "
            << stale.contrast << ":1, current " << Hex(current.text) << " on " << Hex(current.face)
            << " " << current.contrast << ":1\n";
  EXPECT_GE(stale.contrast, form::kLeastTextContrast);
  EXPECT_LT(stale.contrast, current.contrast);
  EXPECT_EQ(stale.face, current.face);
  if (GetParam().own_grey_readable) {
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_EQ(stale.text, (form::Rgb{GetRValue(grey), GetGValue(grey), GetBValue(grey)}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, StaleContrastTest,
    testing::Values(SchemeRow{"Default", {}},
                    // The colours of the high-contrast black and white schemes.
                    SchemeRow{"HighContrastBlack",
                              {{COLOR_BTNFACE, RGB(0, 0, 0)},
                               {COLOR_BTNTEXT, RGB(255, 255, 255)},
                               {COLOR_GRAYTEXT, RGB(0x3F, 0xF2, 0x3F)},
                               {COLOR_3DHILIGHT, RGB(255, 255, 255)},
                               {COLOR_3DSHADOW, RGB(255, 255, 255)}},
                              true},
                    SchemeRow{"HighContrastWhite",
                              {{COLOR_BTNFACE, RGB(255, 255, 255)},
                               {COLOR_BTNTEXT, RGB(0, 0, 0)},
                               {COLOR_GRAYTEXT, RGB(0x60, 0, 0)},
                               {COLOR_3DHILIGHT, RGB(0, 0, 0)},
                               {COLOR_3DSHADOW, RGB(0, 0, 0)}},
                              true},
                    // A dark scheme whose grey is near its face.
                    SchemeRow{"Dark",
                              {{COLOR_BTNFACE, RGB(0x2B, 0x2B, 0x2B)},
                               {COLOR_BTNTEXT, RGB(255, 255, 255)},
                               {COLOR_GRAYTEXT, RGB(0x50, 0x50, 0x50)}}}),
    [](const testing::TestParamInfo<SchemeRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace luntram::test

// The table on the clipboard and its stale cells: Ctrl+C and the table's
// context menu put the header row and the eight rows there as tab-separated
// Unicode text with Windows line ends (a carriage return and a line feed),
// read back through the real clipboard; a failed command's stale cells are
// painted dimmed, yet readable on the face, until a command
// completes.
#include <map>
#include <string>
#include <vector>

#include "controls.h"
#include "luntram/text_contrast.h"
#include "window_test_support.h"
#include "worked_ladders.h"

namespace luntram::test {
namespace {

constexpr std::string_view kHeader = "№ Лота\tЦена открытия\tКолличество лотов\tЦена Проита\r\n";
constexpr std::wstring_view kUntouched = L"clipboard before";

// The header line and the rows of a worked ladder; `first_entry` replaces
// row 1's entry cell (the echo of the typed text, as copied).
std::string Expected(const LadderTable& table, std::string_view first_entry = {}) {
  std::string text(kHeader);
  for (int row = 1; row <= kLevels; ++row) {
    const LadderRow& cells = table[std::size_t(row - 1)];
    const std::string_view entry = row == 1 && !first_entry.empty() ? first_entry : cells.entry;
    text += std::to_string(row) + '\t' + std::string(entry) + '\t' + std::string(cells.lot) + '\t' +
            std::string(cells.profit) + "\r\n";
  }
  return text;
}

void SetClipboardText(std::wstring_view text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* units = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(units, text.size());
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();
}

// Records the entries of every menu the form opens and chooses the first.
class MenuChooser final : public win::Subclass {
 public:
  using Subclass::Subclass;
  std::vector<std::string> entries;
  // The entry taken, 1 first.
  int pick = 1;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_INITMENUPOPUP) {
      const auto menu = reinterpret_cast<HMENU>(wparam);
      for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(item), text, int(std::size(text)), MF_BYPOSITION);
        entries.push_back(Utf8(text));
      }
      // The menu's own loop takes the keys from the queue.
      for (int i = 0; i < pick; ++i) PostMessageW(Window(), WM_KEYDOWN, VK_DOWN, 1);
      PostMessageW(Window(), WM_KEYDOWN, VK_RETURN, 1);
    }
    return CallOriginal(message, wparam, lparam);
  }
};

// Records the text colour each panel paints its caption with: the colour in
// its device context once the form has answered WM_CTLCOLORSTATIC.
class CaptionColours final : public win::Subclass {
 public:
  using Subclass::Subclass;
  std::map<HWND, COLORREF> colours;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
    const LRESULT result = CallOriginal(message, wparam, lparam);
    if (message == WM_CTLCOLORSTATIC)
      colours[reinterpret_cast<HWND>(lparam)] = GetTextColor(reinterpret_cast<HDC>(wparam));
    return result;
  }
};

class WindowCopyTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Show();
    SetClipboardText(kUntouched);
  }
  void TearDown() override {
    SetControl(false);
    WindowFixture::TearDown();
  }

  void OpenTableMenu(int panel) {
    RECT bounds;
    GetWindowRect(Form().Panel(panel), &bounds);
    // As a right click does: the panel passes the request on to its parent.
    SendMessageW(Form().Panel(panel), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form().Panel(panel)),
                 MAKELPARAM(bounds.left + 5, bounds.top + 5));
    Pump();
  }
  // Every panel painted now; the colour each caption was painted with.
  std::map<int, COLORREF> PaintedColours() {
    CaptionColours recorder(Form().Handle());
    RedrawWindow(Form().Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::map<int, COLORREF> painted;
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) {
      const auto found = recorder.colours.find(Form().Panel(panel));
      if (found != recorder.colours.end()) painted[panel] = found->second;
    }
    return painted;
  }
};

class CtrlCTest : public WindowCopyTest, public testing::WithParamInterface<const char*> {};

// After a command the focus is on the button; Ctrl+C copies the table.
TEST_P(CtrlCTest, CopiesTheTable) {
  RunCommand("1,30000", GetParam());
  ASSERT_TRUE(boxes_.empty());
  SetFocus(Control("Button1"));
  CtrlC();
  EXPECT_EQ(ClipboardText(),
            Expected(std::string_view(GetParam()) == "Buy" ? kBuyLadder : kSellLadder));
}

INSTANTIATE_TEST_SUITE_P(Directions, CtrlCTest, testing::Values("Buy", "Sell"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return std::string(row.param);
                         });

// The edit box copies its selection as any edit box does; with nothing
// selected the key copies the table.
TEST_F(WindowCopyTest, CtrlCInTheEditBoxCopiesItsSelection) {
  RunCommand("1,30000", "Buy");
  SetFocus(Control("Edit1"));
  SendMessageW(Control("Edit1"), EM_SETSEL, 0, 3);
  CtrlC();
  EXPECT_EQ(ClipboardText(), "1,3");

  SendMessageW(Control("Edit1"), EM_SETSEL, 2, 2);
  CtrlC();
  EXPECT_EQ(ClipboardText(), Expected(kBuyLadder));
}

// Nothing to copy before the table is shown; the clipboard keeps its text.
TEST_F(WindowCopyTest, AHiddenTableCopiesNothing) {
  SetFocus(Control("Button1"));
  CtrlC();
  EXPECT_EQ(ClipboardText(), Utf8(kUntouched));
}

// The context menu of a table panel offers the copy; the copied text keeps a
// typed tab inside its cell. The failed command leaves the other cells as the
// Buy command wrote them.
TEST_F(WindowCopyTest, TheTablesContextMenuCopiesTheTable) {
  RunCommand("1,30000", "Buy");
  RunCommand("1,3\tx", "Buy");
  ASSERT_EQ(boxes_.size(), 1u);

  MenuChooser chooser(Form().Handle());
  OpenTableMenu(20);
  EXPECT_EQ(chooser.entries, (std::vector<std::string>{"Копировать таблицу", "Копировать как CSV",
                                                       "Копировать ордера"}));
  EXPECT_EQ(ClipboardText(), Expected(kBuyLadder, "\"1,3\tx\""));
}

// The second entry: the table as CSV, ";" between the fields with the
// decimal comma, CR LF after each line.
TEST_F(WindowCopyTest, TheTablesContextMenuCopiesTheTableAsCsv) {
  RunCommand("1,30000", "Sell");
  MenuChooser chooser(Form().Handle());
  chooser.pick = 2;
  OpenTableMenu(20);
  std::string csv = "level;entry;lot;profit\r\n";
  for (int row = 1; row <= kLevels; ++row) {
    const LadderRow& cells = kSellLadder[std::size_t(row - 1)];
    csv += std::to_string(row) + ';' + std::string(cells.entry) + ';' + std::string(cells.lot) +
           ';' + std::string(cells.profit) + "\r\n";
  }
  EXPECT_EQ(ClipboardText(), csv);
}

// The third entry: the ladder as pending orders (with Windows line ends on
// the clipboard), prices rounded half to even
// from the exact values (level 3 lies just below 1,296375: 1.29637, where the
// table shows 1,29638); after a failed command, nothing.
TEST_F(WindowCopyTest, TheTablesContextMenuCopiesTheOrders) {
  RunCommand("1,30000", "Buy");
  {
    MenuChooser chooser(Form().Handle());
    chooser.pick = 3;
    OpenTableMenu(20);
  }
  EXPECT_EQ(ClipboardText(),
            "level;type;volume;price;take_profit\r\n"
            "1;BUY;0.01;1.30000;1.30050\r\n"
            "2;BUY_LIMIT;0.02;1.29850;1.29950\r\n"
            "3;BUY_LIMIT;0.04;1.29637;1.29800\r\n"
            "4;BUY_LIMIT;0.08;1.29352;1.29587\r\n"
            "5;BUY_LIMIT;0.16;1.28983;1.29302\r\n"
            "6;BUY_LIMIT;0.32;1.28527;1.28933\r\n"
            "7;BUY_LIMIT;0.64;1.27978;1.28477\r\n"
            "8;BUY_LIMIT;1.28;1.27332;1.27928\r\n");

  RunCommand("x", "Buy");
  ASSERT_EQ(boxes_.size(), 1u);
  SetClipboardText(kUntouched);
  MenuChooser chooser(Form().Handle());
  chooser.pick = 3;
  OpenTableMenu(20);
  EXPECT_EQ(ClipboardText(), Utf8(kUntouched));
}

// A Sell from 0,0001 takes its profit 50 pips lower, below 0: orders a
// platform would refuse in part are not copied either.
TEST_F(WindowCopyTest, OrdersThatAPlatformWouldRefuseAreNotCopied) {
  RunCommand("0,0001", "Sell");
  ASSERT_TRUE(boxes_.empty());
  SetClipboardText(kUntouched);
  MenuChooser chooser(Form().Handle());
  chooser.pick = 3;
  OpenTableMenu(20);
  EXPECT_EQ(ClipboardText(), Utf8(kUntouched));
}

// A failed command leaves its unwritten cells dimmed until a command
// completes, in one colour that keeps 4.5:1 against the face; every other
// panel keeps the button text colour.
TEST_F(WindowCopyTest, StaleCellsArePaintedDimmedUntilACommandCompletes) {
  RunCommand("1,30000", "Buy");
  const COLORREF normal = GetSysColor(COLOR_BTNTEXT);
  const auto contrast = [](COLORREF text) {
    const auto rgb = [](COLORREF colour) {
      return form::Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    };
    return form::ContrastRatio(rgb(text), rgb(GetSysColor(COLOR_BTNFACE)));
  };
  std::map<int, COLORREF> expected;
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) expected[panel] = normal;
  EXPECT_EQ(PaintedColours(), expected);

  // Overflow in row 2: row 1 and the profit and lot of row 2 are new.
  RunCommand("1E4931", "Buy", "5");
  ASSERT_EQ(boxes_.size(), 1u);
  const std::map<int, COLORREF> painted = PaintedColours();
  ASSERT_EQ(painted.count(EntryCell(2)), 1u);
  const COLORREF dimmed = painted.at(EntryCell(2));
  EXPECT_NE(dimmed, normal);
  EXPECT_GE(contrast(dimmed), form::kLeastTextContrast);
  EXPECT_LT(contrast(dimmed), contrast(normal));
  for (int cell = EntryCell(1); cell <= kLastPanel; ++cell) expected[cell] = dimmed;
  for (int cell : {13, 14, 15, 30, 23}) expected[cell] = normal;
  EXPECT_EQ(painted, expected);

  RunCommand("1,30000", "Sell");
  ASSERT_EQ(boxes_.size(), 1u);
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) expected[panel] = normal;
  EXPECT_EQ(PaintedColours(), expected);
}

}  // namespace
}  // namespace luntram::test

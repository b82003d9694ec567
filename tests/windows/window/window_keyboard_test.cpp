// The keyboard of the Win32 form: the Tab cycle both ways, the entry text
// selected on keyboard focus only, Enter and Space on the button only,
// Escape doing nothing, and the lists' prefix search with its pause rule.
#include <string>
#include <vector>

#include "window_test_support.h"

namespace luntram::test {
namespace {

using namespace std::chrono_literals;

// GetFocus answers only for the calling thread, so the tests read the focus directly because the
// form lives on their own thread. Show comes last in SetUp, since the keys go to whatever has the
// focus.
class WindowKeyboardTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Show();
  }
  void TearDown() override {
    // The keyboard state belongs to the thread and outlives the form: TabCycleBothWays ends with
    // Shift down, which would turn a later test's Tab backward.
    SetShift(false);
    WindowFixture::TearDown();
  }
  std::string FocusName() {
    const HWND focus = GetFocus();
    for (const char* name : {"Edit1", "ComboBox1", "ComboBox2", "ComboBox3", "Button1"}) {
      if (Control(name) == focus) return name;
    }
    return "other";
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    // The message's return value packs both positions into 16 bits each; the two pointers receive
    // them in full.
    SendMessageW(Control("Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  bool TableShown() { return IsShown(Form().Panel(1)); }
};

TEST_F(WindowKeyboardTest, TabCycleBothWays) {
  ASSERT_EQ(FocusName(), "Edit1");
  std::vector<std::string> forward;
  // Four presses reach Button1 and the fifth shows the wrap to Edit1, which is also where the
  // backward round must start.
  for (int i = 0; i < 5; ++i) {
    Key(VK_TAB);
    forward.push_back(FocusName());
  }
  EXPECT_EQ(forward,
            (std::vector<std::string>{"ComboBox1", "ComboBox2", "ComboBox3", "Button1", "Edit1"}));
  SetShift(true);
  std::vector<std::string> backward;
  for (int i = 0; i < 5; ++i) {
    Key(VK_TAB);
    backward.push_back(FocusName());
  }
  EXPECT_EQ(backward,
            (std::vector<std::string>{"Button1", "ComboBox3", "ComboBox2", "ComboBox1", "Edit1"}));
}

TEST_F(WindowKeyboardTest, EntrySelectedByTabNotByClick) {
  // A bare caret at 2, so that a selection from 0 to 7 can come only from the arrival by Tab. The
  // 7 depends on the text the form starts with, as nothing here sets it.
  SendMessageW(Control("Edit1"), EM_SETSEL, 2, 2);
  SetFocus(Control("Button1"));
  Key(VK_TAB);
  ASSERT_EQ(FocusName(), "Edit1");
  EXPECT_EQ(Selection(), std::make_pair(DWORD(0), DWORD(7)));

  // The focus leaves the entry first, so that the click has to bring it back and the earlier
  // selection is replaced by a caret at 3.
  SetFocus(Control("Button1"));
  SendMessageW(Control("Edit1"), EM_SETSEL, 3, 3);
  SendMessageW(Control("Edit1"), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageW(Control("Edit1"), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Pump();
  ASSERT_EQ(FocusName(), "Edit1");
  EXPECT_NE(Selection(), std::make_pair(DWORD(0), DWORD(7)));
}

TEST_F(WindowKeyboardTest, EnterRunsTheCommandOnlyOnTheButton) {
  // One form serves the whole loop, so once a control has shown the table the later names fail
  // too; the first name reported is the cause.
  for (const char* name : {"Edit1", "ComboBox1", "ComboBox2", "ComboBox3"}) {
    SetFocus(Control(name));
    Key(VK_RETURN);
    EXPECT_FALSE(TableShown()) << name;
  }
  SetFocus(Control("Button1"));
  Key(VK_ESCAPE);
  EXPECT_FALSE(TableShown());
  EXPECT_EQ(FocusName(), "Button1");
  Key(VK_RETURN);
  EXPECT_TRUE(TableShown());
}

TEST_F(WindowKeyboardTest, SpaceRunsTheCommandOnTheButton) {
  SetFocus(Control("Button1"));
  Key(VK_SPACE);
  EXPECT_TRUE(TableShown());
}

TEST_F(WindowKeyboardTest, FocusedButtonShowsTheDefaultFrame) {
  SetFocus(Control("Button1"));
  Pump();
  // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so on a push button this one bit tells the two
  // apart.
  EXPECT_TRUE(GetWindowLongW(Control("Button1"), GWL_STYLE) & BS_DEFPUSHBUTTON);
  Key(VK_TAB);
  EXPECT_FALSE(GetWindowLongW(Control("Button1"), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

struct TypedKey {
  wchar_t character;
  // A time on the search clock, not a gap since the previous key: Type sets the clock to it.
  std::chrono::milliseconds at;
};

struct SearchRow {
  const char* name;
  const char* list;
  std::vector<TypedKey> keys;
  const char* chosen;
};

class PrefixSearchTest : public WindowFixture, public testing::WithParamInterface<SearchRow> {};

TEST_P(PrefixSearchTest, TypedCharactersChooseTheItem) {
  Show();
  for (const TypedKey& key : GetParam().keys) Type(GetParam().list, key.character, key.at);
  EXPECT_EQ(ListText(GetParam().list), GetParam().chosen);
}

// The pause counts from the previous key: keys at 0, 499 and 998 ms are 499 apart and still build
// "0,3", while a gap of 500 drops the "0" and searches for "5" alone. In the last row "2" chooses
// 200, and "2x" then matches nothing and leaves it. The row names become test names, so they hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrefixSearchTest,
    testing::Values(
        SearchRow{
            "QuickKeysExtend", "ComboBox1", {{L'0', 0ms}, {L',', 100ms}, {L'5', 200ms}}, "0,5"},
        SearchRow{"One", "ComboBox1", {{L'1', 0ms}}, "1"},
        SearchRow{"PauseOf500StartsAnew", "ComboBox1", {{L'0', 0ms}, {L'5', 500ms}}, "5"},
        SearchRow{
            "PauseOf499Extends", "ComboBox1", {{L'0', 0ms}, {L',', 499ms}, {L'3', 998ms}}, "0,3"},
        SearchRow{"CaseIgnored", "ComboBox2", {{L's', 0ms}}, "Sell"},
        SearchRow{"CapitalS", "ComboBox2", {{L'S', 0ms}}, "Sell"},
        SearchRow{"NoMatchKeepsTheChoice", "ComboBox3", {{L'2', 0ms}, {L'x', 10ms}}, "200"}),
    [](const testing::TestParamInfo<SearchRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace luntram::test

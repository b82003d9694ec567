// The keyboard of the Win32 form: the Tab cycle both ways, the entry text
// selected on keyboard focus only, Enter and Space on the button only,
// Escape doing nothing, and the lists' prefix search with its pause rule.
#include <string>
#include <vector>

#include "form_behaviour.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedSearch;
using luntram::test::SearchKey;

// Each test starts with the form shown and the focus in Edit1. Tests send keys, then read the live
// focus, selection and table visibility back.
class WindowKeyboardTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Show();
  }
  void TearDown() override {
    // TabCycleBothWays ends with Shift still held, and a failed ASSERT can leave a test early, so
    // Shift is released here.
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
  // Character positions in Edit1, the end exclusive; a bare caret gives two equal numbers.
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    SendMessageW(Control("Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // Panel1, a column header, stands for the whole table, which is hidden until a command shows it.
  bool TableShown() { return IsShown(Form().Panel(1)); }
};

// From Edit1 once round the written-out cycle, each way.
TEST_F(WindowKeyboardTest, TabCycleBothWays) {
  const std::vector<std::string> cycle = ExpectedBehaviour().TabCycle();
  ASSERT_EQ(cycle.size(), 5u);
  ASSERT_EQ(FocusName(), cycle.front());
  std::vector<std::string> forward;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    Key(VK_TAB);
    forward.push_back(FocusName());
  }
  // Focus is read after each Tab, so the list starts at the second stop: a cycle A B C D E is
  // heard as B C D E A.
  std::vector<std::string> round(cycle.begin() + 1, cycle.end());
  round.push_back(cycle.front());
  EXPECT_EQ(forward, round);
  // Five Tabs have brought the focus back to the front, so going backward gives E D C B A, the
  // plain reverse with no rotation.
  SetShift(true);
  std::vector<std::string> backward;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    Key(VK_TAB);
    backward.push_back(FocusName());
  }
  EXPECT_EQ(backward, std::vector<std::string>(cycle.rbegin(), cycle.rend()));
}

TEST_F(WindowKeyboardTest, EntrySelectedByTabNotByClick) {
  // A bare caret first, so that a selection of 0 to 7 can only come from the Tab.
  SendMessageW(Control("Edit1"), EM_SETSEL, 2, 2);
  SetFocus(Control("Button1"));
  Key(VK_TAB);
  ASSERT_EQ(FocusName(), "Edit1");
  EXPECT_EQ(Selection(), std::make_pair(DWORD(0), DWORD(7)));

  SetFocus(Control("Button1"));
  // Drops the selection the Tab made; otherwise the check after the click could see the old one.
  SendMessageW(Control("Edit1"), EM_SETSEL, 3, 3);
  SendMessageW(Control("Edit1"), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageW(Control("Edit1"), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Pump();
  ASSERT_EQ(FocusName(), "Edit1");
  EXPECT_NE(Selection(), std::make_pair(DWORD(0), DWORD(7)));
}

TEST_F(WindowKeyboardTest, EnterRunsTheCommandOnlyOnTheButton) {
  for (const char* name : {"Edit1", "ComboBox1", "ComboBox2", "ComboBox3"}) {
    SetFocus(Control(name));
    Key(VK_RETURN);
    EXPECT_FALSE(TableShown()) << name;
  }
  // Enter on the button comes last because it shows the table, which the checks before it need
  // hidden.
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
  // BS_DEFPUSHBUTTON is 1 and a plain push button's style 0, so the mask tells the two apart.
  EXPECT_TRUE(GetWindowLongW(Control("Button1"), GWL_STYLE) & BS_DEFPUSHBUTTON);
  Key(VK_TAB);
  EXPECT_FALSE(GetWindowLongW(Control("Button1"), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

// The written-out searches, each key at its time on the form's clock.
class PrefixSearchTest : public WindowFixture, public testing::WithParamInterface<std::size_t> {};

TEST_P(PrefixSearchTest, TypedCharactersChooseTheItem) {
  const ExpectedSearch& search = ExpectedBehaviour().searches[GetParam()];
  Show();
  for (const SearchKey& key : search.keys) {
    const std::wstring characters = Utf16<wchar_t>(key.characters);
    // Characters of one key entry share its time; only separate entries can be a pause apart.
    for (const wchar_t character : characters) Type(search.list, character, key.at);
  }
  EXPECT_EQ(ListText(search.list), search.chosen);
}

INSTANTIATE_TEST_SUITE_P(Written, PrefixSearchTest,
                         testing::Range(std::size_t(0), ExpectedBehaviour().searches.size()),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                           // The index keeps names unique when several searches use one list:
                           // index 0 on ComboBox1 gives ComboBox1_0.
                           return ExpectedBehaviour().searches[row.param].list + "_" +
                                  std::to_string(row.param);
                         });

}  // namespace
}  // namespace luntram::test

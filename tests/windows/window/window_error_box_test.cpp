// The error box as the program shows it (MessageBoxW on the display) for
// entries of 1 MB: the whole box and its OK button lie within the work area
// of the screen, and the box shows the quoted text it was given, broken into
// lines, or with more of the quote's middle left out where it would be taller
// than the screen.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "luntram/errors.h"
#include "luntram/parse.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

// What the box showed, read while it was open.
struct ShownBox {
  bool found = false;
  RECT window{};
  RECT ok{};
  bool ok_visible = false;
  RECT work{};
  std::wstring text;
};

ShownBox* reading = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t name[16];
  if (IsWindowVisible(window) && GetClassNameW(window, name, 16) > 0 &&
      std::wstring_view(name) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindText(HWND child, LPARAM text) {
  wchar_t name[16];
  if (GetClassNameW(child, name, 16) == 0 || _wcsicmp(name, L"Static") != 0) return TRUE;
  std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(
      GetWindowTextW(child, shown.data(), static_cast<int>(shown.size()))));
  if (shown.empty()) return TRUE;  // the icon
  *reinterpret_cast<std::wstring*>(text) = shown;
  return FALSE;
}

// On a timer of the thread, which the box's own message loop runs: reads the
// box once it is open and presses its OK button.
void CALLBACK ReadAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  KillTimer(nullptr, timer);
  ShownBox& shown = *reading;
  shown.found = true;
  GetWindowRect(box, &shown.window);
  const HWND ok = GetDlgItem(box, IDOK);
  GetWindowRect(ok, &shown.ok);
  shown.ok_visible = IsWindowVisible(ok) != FALSE;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  shown.work = monitor.rcWork;
  EnumChildWindows(box, &FindText, reinterpret_cast<LPARAM>(&shown.text));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

bool Within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::wstring WithoutLineFeeds(std::wstring text) {
  text.erase(std::remove(text.begin(), text.end(), L'\n'), text.end());
  return text;
}

// Whether `shown` is `given`, or `given` with more of the middle of its quote
// left out: the beginning up to an ellipsis and the end after one kept.
bool SameOrShortened(std::wstring_view shown, std::wstring_view given) {
  if (shown == given) return true;
  constexpr wchar_t kEllipsis = L'\u2026';
  const std::size_t first = shown.find(kEllipsis);
  const std::size_t last = shown.rfind(kEllipsis);
  return first != std::wstring_view::npos && shown.size() < given.size() &&
         given.starts_with(shown.substr(0, first)) && given.ends_with(shown.substr(last + 1));
}

std::string Repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

constexpr std::size_t kMegabyte = std::size_t(1) << 20;

class ErrorBoxOnScreenTest : public WindowFixture {
 protected:
  // The box of the program, read and dismissed by the timer.
  void ShowRealBoxes() {
    Application().SetBoxPresenter([this](const win::Box& box) {
      given_ = box.text;
      reading = &shown_;
      ASSERT_NE(SetTimer(nullptr, 0, 20, &ReadAndClose), UINT_PTR(0));
      win::PresentMessageBox(box);
      reading = nullptr;
    });
  }

  // The box as it showed, against the screen and the text it was given.
  void ExpectOnScreen(const char* name) {
    ASSERT_TRUE(shown_.found);
    const RECT& box = shown_.window;
    std::printf("%s: box %ld x %ld px at (%ld, %ld), work area %ld x %ld\n", name,
                box.right - box.left, box.bottom - box.top, box.left, box.top,
                shown_.work.right - shown_.work.left, shown_.work.bottom - shown_.work.top);
    EXPECT_TRUE(Within(shown_.window, shown_.work));
    EXPECT_TRUE(shown_.ok_visible);
    EXPECT_TRUE(Within(shown_.ok, shown_.window));
    EXPECT_GT(shown_.ok.right - shown_.ok.left, 0);
    EXPECT_TRUE(SameOrShortened(WithoutLineFeeds(shown_.text), WithoutLineFeeds(given_)))
        << Utf8(shown_.text.substr(0, 200));
  }

  std::wstring given_;
  ShownBox shown_;
};

// The failure of the command for entries of 1 MB, raised by the parse the
// command calls (a megabyte through the Win32 edit control takes minutes
// under Wine; the box quotes the text shortened either way).
TEST_F(ErrorBoxOnScreenTest, AMegabyteEntryGivesABoxWithinTheScreenWithItsOkButton) {
  const struct {
    const char* name;
    std::string entry;
  } kEntries[] = {
      {"digits", Repeated("7", kMegabyte) + "x"},
      {"wide letters", Repeated("W", kMegabyte)},
      {"Cyrillic", Repeated("Ж", kMegabyte)},
      {"CJK and emoji", Repeated("日本\U0001F600", kMegabyte)},
      {"long words between blanks", Repeated("Щ" + std::string(3000, 'm') + " ", kMegabyte)},
      {"line feeds", Repeated(std::string(5000, 'W') + "\n", kMegabyte)},
  };
  Show();
  ShowRealBoxes();
  for (const auto& entry : kEntries) {
    SCOPED_TRACE(entry.name);
    shown_ = {};
    try {
      static_cast<void>(ParseExtended(entry.entry));
      FAIL() << "parsed";
    } catch (const Exception&) {
      Application().ShowFailure(std::current_exception());
    }
    ExpectOnScreen(entry.name);
  }
}

// The same through the form: the entry and what the command read stay whole.
TEST_F(ErrorBoxOnScreenTest, ALongEntryThroughTheFormKeepsTheEntryWhole) {
  const std::string entry = Repeated("7", 16384) + "x";
  Show();
  ShowRealBoxes();
  Choose("ComboBox1", "0,01");
  Choose("ComboBox2", "Buy");
  Choose("ComboBox3", "50");
  SetEntry(entry);
  Click("Button1");
  ExpectOnScreen("16 KB entry");
  EXPECT_EQ(Utf8(Text(Control("Edit1"))), entry);
  EXPECT_EQ(PanelCaption(13), entry);
}

}  // namespace
}  // namespace luntram::test

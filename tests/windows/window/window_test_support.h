// The Win32 window in process: an application object whose boxes are
// recorded instead of shown, its main form at a fixed DPI, comma separators,
// a search clock the test sets, and the message pump of the real loop.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "dpi.h"
#include "luntram/extended.h"
#include "luntram/separators.h"
#include "luntram/utf.h"

namespace luntram::test {

inline NumberFormat CommaFormat() {
  return {*Separator::FromUtf8(","), *Separator::FromUtf8("\u00A0")};
}
inline NumberFormat PointFormat() { return {*Separator::FromUtf8("."), *Separator::FromUtf8(",")}; }

// The clipboard's Unicode text as UTF-8.
inline std::string ClipboardText() {
  if (!OpenClipboard(nullptr)) return "(clipboard not opened)";
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return Utf8(text);
}

struct RecordedBox {
  win::Box box;
  bool form_enabled = true;
};

class WindowFixture : public testing::Test {
 protected:
  // The program file's name gives the application title "Luntram".
  static constexpr wchar_t kProgramPath[] = L"C:\\Program Files\\Luntram\\LUNTRAM.EXE";

  void SetUp() override { Create(win::kDesignDpi); }

  void TearDown() override {
    application_.reset();
    SetRegionalSeparators(CommaFormat());
  }

  // `dpi` replaces the monitor's; without it the form follows the monitor.
  void Create(std::optional<UINT> dpi) {
    application_.reset();
    InitFloatingPoint();
    SetRegionalSeparators(CommaFormat());
    application_ = std::make_unique<win::TApplication>(kProgramPath);
    application_->SetBoxPresenter([this](const win::Box& box) {
      boxes_.push_back({box, IsWindowEnabled(Form().Handle()) != FALSE});
    });
    application_->CreateForm(dpi);
    Form().SetSearchClock([this] { return now_; });
  }

  win::TApplication& Application() { return *application_; }
  win::TForm1& Form() { return *application_->MainForm(); }
  HWND Control(std::string_view name) { return Form().Control(name); }

  void Show() {
    Form().Show();
    Pump();
  }
  // Runs the loop's steps for everything waiting; false after the quit
  // message.
  bool Pump() { return application_->ProcessMessages(); }

  SIZE ClientSize() {
    RECT client;
    GetClientRect(Form().Handle(), &client);
    return {client.right, client.bottom};
  }
  POINT TopLeft() {
    RECT window;
    GetWindowRect(Form().Handle(), &window);
    return {window.left, window.top};
  }

  static std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  std::string Caption(std::string_view name) { return Utf8(Text(Control(name))); }
  std::string PanelCaption(int number) { return Utf8(Text(Form().Panel(number))); }
  bool IsShown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

  // The list's chosen item, empty when none.
  std::string ListText(std::string_view name) {
    const HWND list = Control(name);
    const LRESULT item = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return {};
    std::wstring text(
        static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(item), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text.data()))));
    return Utf8(text);
  }
  void Choose(std::string_view name, std::string_view item) {
    const std::wstring text = Utf16<wchar_t>(item);
    const LRESULT found = SendMessageW(Control(name), CB_FINDSTRINGEXACT, WPARAM(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_NE(found, CB_ERR) << item;
    SendMessageW(Control(name), CB_SETCURSEL, WPARAM(found), 0);
  }
  void SetEntry(std::string_view text) {
    SetWindowTextW(Control("Edit1"), Utf16<wchar_t>(text).c_str());
  }

  // A key pressed and released at the focused control, through the loop.
  void Key(WPARAM key) {
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, LPARAM(0xC0000001));
    Pump();
  }
  void SetShift(bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // A character typed into a control at `at` milliseconds on the search
  // clock.
  void Type(std::string_view name, wchar_t character, std::chrono::milliseconds at) {
    now_ = at;
    PostMessageW(Control(name), WM_CHAR, character, 1);
    Pump();
  }
  void Click(std::string_view name) {
    SendMessageW(Control(name), BM_CLICK, 0, 0);
    Pump();
  }
  // The command by the button on `entry`, the lot `lot`, `direction` and 50
  // pips.
  void RunCommand(std::string_view entry, std::string_view direction,
                  std::string_view lot = "0,01") {
    SetEntry(entry);
    Choose("ComboBox1", lot);
    Choose("ComboBox2", direction);
    Choose("ComboBox3", "50");
    Click("Button1");
  }
  void SetControl(bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // Ctrl+C at the control that has the focus, through the loop.
  void CtrlC() {
    SetControl(true);
    Key('C');
    SetControl(false);
  }

  std::vector<RecordedBox> boxes_;
  std::chrono::milliseconds now_{100000};

 private:
  std::unique_ptr<win::TApplication> application_;
};

}  // namespace luntram::test

// The Win32 main form against the form's behaviour written out once for
// every front end (tests/support/form_behaviour.tsv): every control's class,
// parent, bounds, caption, items, tab stop and visibility; the compact and
// full sizes and the placement; the scaled layout at 100 to 200 % with every
// caption whole; the system controls from Common Controls 6, which the
// manifest linked into this test asks for, as it does in luntram.exe.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "form_behaviour.h"
#include "luntram/form_description.h"
#include "luntram/shipped_text.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

namespace form = luntram::form;

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

// The window class that shows each role of the written-out form.
const wchar_t* SystemClassOf(const std::string& role) {
  if (role == "GroupFrame") return win::kGroupFrameClass;
  if (role == "Edit") return L"Edit";
  if (role == "DropDownList") return L"ComboBox";
  if (role == "Button") return L"Button";
  if (role == "Panel") return win::kPanelClass;
  return L"";
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The control's bounds in its parent's client coordinates.
RECT BoundsInParent(HWND control) {
  RECT bounds;
  GetWindowRect(control, &bounds);
  // A RECT is two POINTs in a row, so both corners are mapped in one call; the null window stands
  // for the screen, whose coordinates GetWindowRect returns.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// Numbers among the shipped texts appear with the current decimal mark, so the described text is
// converted the same way before it is compared. Other texts are expected unchanged.
std::string Localized(std::string_view text, bool shipped) {
  return shipped ? LocalizeShippedNumber(text, DecimalMark()) : std::string(text);
}

class WindowFormTest : public WindowFixture {};

// Without the manifest's dependency the process gets Common Controls 5, and
// the button, edit box and lists keep the classic look under any visual
// style of the system.
TEST_F(WindowFormTest, SystemControlsComeFromCommonControls6) {
  for (const char* name : {"Button1", "Edit1", "ComboBox1"}) {
    SCOPED_TRACE(name);
    // The library whose code the control's window class runs.
    const auto procedure = reinterpret_cast<LPCWSTR>(GetClassLongPtrW(Control(name), GCLP_WNDPROC));
    HMODULE library = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        procedure, &library));
    // Common Controls 6 is a side-by-side assembly: its library lies in the
    // assembly's own folder, named after it and its version, not among the
    // system's libraries where version 5 lies.
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(library, path.data(), DWORD(path.size())));
    std::transform(path.begin(), path.end(), path.begin(), towlower);
    EXPECT_NE(path.find(L"\\winsxs\\"), std::wstring::npos) << Utf8(path);
    EXPECT_NE(path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."),
              std::wstring::npos)
        << Utf8(path);
    EXPECT_TRUE(path.ends_with(L"\\comctl32.dll")) << Utf8(path);
  }
}

TEST_F(WindowFormTest, EveryControlAsDescribed) {
  ASSERT_EQ(ExpectedBehaviour().controls.size(), form::kControlCount);
  for (const ExpectedControl& expected : ExpectedBehaviour().controls) {
    SCOPED_TRACE(expected.name);
    const HWND control = Control(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(
        CompareStringOrdinal(ClassOf(control).c_str(), -1, SystemClassOf(expected.role), -1, TRUE),
        CSTR_EQUAL)
        << Utf8(ClassOf(control));
    const HWND parent =
        expected.parent == form::kFormName ? Form().Handle() : Control(expected.parent);
    EXPECT_EQ(GetParent(control), parent);
    const RECT bounds = BoundsInParent(control);
    EXPECT_EQ(bounds.left, expected.left);
    EXPECT_EQ(bounds.top, expected.top);
    EXPECT_EQ(bounds.right, expected.left + expected.width);
    EXPECT_EQ(bounds.bottom, expected.top + expected.height);
    EXPECT_EQ(IsShown(control), expected.visible);
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0, expected.tab_place >= 0);
    if (expected.role == "DropDownList") {
      EXPECT_EQ(ListText(expected.name), "");
      ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0), LRESULT(expected.items.size()));
      for (std::size_t i = 0; i < expected.items.size(); ++i) {
        std::wstring item(64, L'\0');
        item.resize(std::size_t(
            SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        EXPECT_EQ(Utf8(item), Localized(expected.items[i], expected.shipped_numbers));
      }
      const LRESULT item_height = SendMessageW(control, CB_GETITEMHEIGHT, 0, 0);
      EXPECT_GE(item_height, form::kListItemHeight - 1);
      EXPECT_LE(item_height, form::kListItemHeight);
    } else {
      EXPECT_EQ(Caption(expected.name), Localized(expected.caption, expected.shipped_numbers));
    }
  }
  EXPECT_EQ(Utf8(Text(Form().Handle())), ExpectedBehaviour().Text("form-caption"));
}

TEST_F(WindowFormTest, FixedDialogFrameWithCloseButtonOnly) {
  const LONG style = GetWindowLongW(Form().Handle(), GWL_STYLE);
  const LONG ex_style = GetWindowLongW(Form().Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(ex_style & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(GetWindow(Form().Handle(), GW_OWNER), Application().Handle());
  // The highest limit a single-line edit box can have, far above the system's default, so that a
  // long entry is not cut.
  EXPECT_EQ(SendMessageW(Control("Edit1"), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(WindowFormTest, OpensCompactAndCentredOnTheDesktop) {
  EXPECT_FALSE(IsWindowVisible(Form().Handle()));
  Show();
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  const SIZE client = ClientSize();
  EXPECT_EQ(client.cx, ExpectedBehaviour().compact.width);
  EXPECT_EQ(client.cy, ExpectedBehaviour().compact.height);
  RECT full{0, 0, ExpectedBehaviour().full.width, ExpectedBehaviour().full.height};
  AdjustWindowRectEx(&full, DWORD(GetWindowLongW(Form().Handle(), GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongW(Form().Handle(), GWL_EXSTYLE)));
  const POINT at = TopLeft();
  EXPECT_EQ(at.x, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - (full.right - full.left)) / 2);
  EXPECT_EQ(at.y, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - (full.bottom - full.top)) / 2);
  EXPECT_EQ(GetFocus(), Control("Edit1"));
  DWORD start = 1, end = 0;
  SendMessageW(Control("Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 7u);
}

// The open list shows the drop-down count of items at once: ComboBox1's
// twelve scroll, the other lists show all theirs.
TEST_F(WindowFormTest, OpenListShowsAtMostTheDropDownCount) {
  Show();
  for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
    SCOPED_TRACE(name);
    const HWND list = Control(name);
    SetFocus(list);
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure states its size first.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(list, &info));
    RECT open;
    GetClientRect(info.hwndList, &open);
    const auto item_height = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    // The client area leaves out the list's border, so dividing it by the item height gives the
    // number of whole items in view.
    const int shown = open.bottom / item_height;
    if (count > form::kDropDownCount) {
      EXPECT_EQ(shown, form::kDropDownCount);
    } else {
      // A list with no more items than the drop-down count must show them all; it may be somewhat
      // taller than they need, but not taller than that count.
      EXPECT_GE(shown, count);
      EXPECT_LE(shown, form::kDropDownCount);
    }
    // Closed again before the next list is opened, so the drop-downs are measured one at a time.
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
  }
}

// Moves the window, hides it and shows it again: centring on the second Show would undo a position
// the user has chosen. SWP_NOSIZE makes the zero width and height count for nothing.
TEST_F(WindowFormTest, PlacedOnceOnly) {
  Show();
  SetWindowPos(Form().Handle(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(Form().Handle(), SW_HIDE);
  Show();
  EXPECT_EQ(TopLeft().x, 10);
  EXPECT_EQ(TopLeft().y, 20);
}

// A move to a monitor of another DPI scales the layout and the font; the
// window lands where the system suggests.
TEST_F(WindowFormTest, FollowsTheMonitorDpi) {
  Create(std::nullopt);
  Show();
  constexpr UINT kDpi = 144;
  // Only the corner of this rectangle is expected to be used. The client size is checked against
  // the scaled layout instead, for example 426 * 144 / 96 = 639 wide.
  RECT suggested{50, 60, 50 + 700, 60 + 200};
  SendMessageW(Form().Handle(), WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(Form().Dpi(), kDpi);
  EXPECT_EQ(TopLeft().x, 50);
  EXPECT_EQ(TopLeft().y, 60);
  EXPECT_EQ(ClientSize().cx, win::Scale(426, kDpi));
  EXPECT_EQ(ClientSize().cy, win::Scale(81, kDpi));
  const RECT edit = BoundsInParent(Control("Edit1"));
  EXPECT_EQ(edit.left, win::Scale(8, kDpi));
  EXPECT_EQ(edit.right, win::Scale(129, kDpi));
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control("Panel1"), WM_GETFONT, 0, 0)),
             sizeof font, &font);
  // A negative height sets the height of the characters rather than of the line. At 96 DPI, 8
  // points are 8 * 96 / 72 = 10.67 pixels, rounded to 11, and that value is then scaled.
  EXPECT_EQ(font.lfHeight, win::Scale(-11, kDpi));
  // 8 points at 96 DPI, no style.
  EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
}

// Scaled layouts: proportions kept, and every caption, and the widest texts
// the command writes, whole inside its control.
class WindowScaleTest : public WindowFixture, public testing::WithParamInterface<UINT> {
 protected:
  // Takes the place of the fixture's own set-up, so the form is created once, directly at the
  // tested DPI.
  void SetUp() override { Create(GetParam()); }
};

// The width inside a control that its caption cannot use. At 144 DPI a group frame loses 8 * 1.5 =
// 12 pixels and an edit box, list or button 2 * 6 = 12, but a panel only 2, because its one-pixel
// bevels do not grow with the DPI.
int Room(form::Role role, UINT dpi) {
  constexpr int kGroupCaptionInset = 8;
  constexpr int kBevel = 1;
  constexpr int kFrame = 4;
  switch (role) {
    case form::Role::GroupFrame:
      return win::Scale(kGroupCaptionInset, dpi);  // the caption's inset at the left
    case form::Role::Panel:
      return 2 * kBevel;
    default:
      return 2 * win::Scale(kFrame, dpi);
  }
}

SIZE TextExtent(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
  // A device context from GetDC starts with the system font, so the control's font is selected
  // first or the wrong text would be measured. The old font goes back in before the context is
  // released.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return extent;
}

TEST_P(WindowScaleTest, CaptionsWholeAndLayoutInProportion) {
  const UINT dpi = GetParam();
  Show();
  const SIZE compact = ClientSize();
  EXPECT_EQ(compact.cx, win::Scale(426, dpi));
  EXPECT_EQ(compact.cy, win::Scale(81, dpi));
  for (const form::Control& control : form::Controls()) {
    const HWND window = Control(control.name);
    const std::wstring caption = Text(window);
    // Cells and lists without text have nothing that could be cut off.
    if (caption.empty()) continue;
    SCOPED_TRACE(std::string(control.name));
    RECT client;
    GetClientRect(window, &client);
    const SIZE extent = TextExtent(window, caption);
    // A client rectangle starts at 0, so its right and bottom edges are the width and height.
    EXPECT_LE(extent.cx + Room(control.role, dpi), client.right) << Utf8(caption);
    EXPECT_LE(extent.cy, client.bottom);
  }
  // The texts are measured against the cell, not written into it. U+00A0 is the no-break space
  // between groups of digits.
  for (const char* widest : {"1,23457E6", "100\u00A0000,00000", "-999\u00A0999,99999"}) {
    const HWND cell = Form().Panel(13);
    RECT client;
    GetClientRect(cell, &client);
    const SIZE extent = TextExtent(cell, Utf16<wchar_t>(widest));
    EXPECT_LE(extent.cx + Room(form::Role::Panel, dpi), client.right) << widest;
    // The 2 is one pixel of bevel at the top and one at the bottom.
    EXPECT_LE(extent.cy + 2, client.bottom) << widest;
  }
}

// The scales 100, 125, 150 and 200 %, with 96 DPI as 100 %.
INSTANTIATE_TEST_SUITE_P(Dpi, WindowScaleTest, testing::Values(96u, 120u, 144u, 192u));

}  // namespace
}  // namespace luntram::test

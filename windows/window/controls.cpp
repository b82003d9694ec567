#include "controls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "dpi.h"
#include "luntram/handler_border.h"
#include "reader.h"
#include "window_class.h"

namespace luntram::win {
namespace {

constexpr wchar_t kSubclassProperty[] = L"LuntramSubclass";
// The frame's caption stands this far in from its left edge (design pixels).
constexpr int kGroupCaptionInset = 8;
// Window extra bytes of our classes: the font set by WM_SETFONT.
constexpr int kFontSlot = 0;

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(GetWindowLongPtrW(window, kFontSlot)); }

// More UTF-16 units than any panel shows: a caption is centred and clipped
// to its panel, so only its middle can be seen, and the system shapes all of
// the text it is given at every paint (an entry text of a megabyte echoed in
// row 1).
constexpr std::size_t kMostShownUnits = 1024;

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The middle of `caption`, no surrogate pair split.
std::wstring_view ShownPart(std::wstring_view caption) {
  if (caption.size() <= kMostShownUnits) return caption;
  std::size_t start = (caption.size() - kMostShownUnits) / 2;
  if (IS_LOW_SURROGATE(caption[start])) ++start;
  std::size_t length = kMostShownUnits;
  if (start + length < caption.size() && IS_LOW_SURROGATE(caption[start + length])) --length;
  return caption.substr(start, length);
}

// Font messages common to both classes; true when handled.
bool HandleFont(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (message == WM_SETFONT) {
    SetWindowLongPtrW(window, kFontSlot, static_cast<LONG_PTR>(wparam));
    if (LOWORD(lparam) != 0) InvalidateRect(window, nullptr, TRUE);
    result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    result = static_cast<LRESULT>(GetWindowLongPtrW(window, kFontSlot));
    return true;
  }
  return false;
}

// An etched rectangle whose top line runs at half the text height, the
// caption over that line on the face colour.
void PaintGroupFrame(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  const HGDIOBJ old_font = SelectObject(dc, FontOf(window));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = TextOf(window);
  if (!caption.empty()) {
    const int inset = Scale(kGroupCaptionInset, WindowDpi(window));
    RECT text{client.left + inset, client.top, client.right, client.top + metrics.tmHeight};
    // The face colour behind the caption breaks the frame's top line; the
    // glyphs may reach a little past their advance, so they are not clipped
    // to it.
    RECT behind = text;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &behind,
              DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    behind.right = std::min(client.right, behind.right + metrics.tmOverhang + 1);
    FillRect(dc, &behind, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const bool right_to_left = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX | (right_to_left ? DT_RTLREADING : 0));
  }
  SelectObject(dc, old_font);
}

// A one-pixel raised bevel (highlight on the top and left edges, shadow on
// the bottom and right) round the caption, centred on one line and clipped.
// The caption's colour is the parent's answer to WM_CTLCOLORSTATIC, as for
// the system's static controls; the button text colour unless it sets one.
void PaintPanel(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  const std::wstring text = TextOf(window);
  if (text.empty()) return;
  const std::wstring_view caption = ShownPart(text);
  const HGDIOBJ old_font = SelectObject(dc, FontOf(window));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SendMessageW(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(window));
  DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &client,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

template <void (*Paint)(HWND, HDC)>
LRESULT CALLBACK PaintedControlProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleFont(window, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_GETOBJECT:
      if (const LRESULT answer = AnswerReaderQuery(window, wparam, lparam)) return answer;
      return DefWindowProcW(window, message, wparam, lparam);
    case WM_PAINT:
      RunHandler(
          [window] {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            Paint(window, dc);
            EndPaint(window, &paint);
            return 0;
          },
          0);
      return 0;
    // The same picture into a device context of the caller's (PrintWindow).
    case WM_PRINTCLIENT:
      RunHandler(
          [window, wparam] {
            Paint(window, reinterpret_cast<HDC>(wparam));
            return 0;
          },
          0);
      return 0;
    case WM_SETTEXT:
      result = DefWindowProcW(window, message, wparam, lparam);
      InvalidateRect(window, nullptr, TRUE);
      NotifyReaderTextChange(window);
      return result;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

void RegisterControlClasses(HINSTANCE instance) {
  // The system's button, edit box and list come from Common Controls 6, the
  // library that the programs' manifest names, so they take the visual
  // style of the system; loading it here makes the manifest's choice hold
  // before the first of them is created.
  const INITCOMMONCONTROLSEX common{.dwSize = sizeof(INITCOMMONCONTROLSEX),
                                    .dwICC = ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&common))
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "InitCommonControlsEx");
  // Each window keeps its font in the extra bytes.
  const auto painted = [instance](const wchar_t* name, WNDPROC procedure) {
    RegisterClassOnce(instance, {.name = name,
                                 .procedure = procedure,
                                 .style = CS_HREDRAW | CS_VREDRAW,
                                 .extra_bytes = sizeof(LONG_PTR),
                                 .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
  };
  painted(kGroupFrameClass, &PaintedControlProcedure<PaintGroupFrame>);
  painted(kPanelClass, &PaintedControlProcedure<PaintPanel>);
}

Subclass::Subclass(HWND window)
    : window_(window),
      original_(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC))) {
  SetPropW(window_, kSubclassProperty, this);
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass::Procedure));
}

Subclass::~Subclass() {
  if (!IsWindow(window_)) return;
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  RemovePropW(window_, kSubclassProperty);
}

LRESULT Subclass::CallOriginal(UINT message, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcW(original_, window_, message, wparam, lparam);
}

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = static_cast<Subclass*>(GetPropW(window, kSubclassProperty));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The window goes before its object: give it its own procedure back.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->original_));
    RemovePropW(window, kSubclassProperty);
    return CallWindowProcW(self->original_, window, message, wparam, lparam);
  }
  if (message == WM_GETOBJECT) {
    if (const LRESULT answer = AnswerReaderQuery(window, wparam, lparam)) return answer;
  }
  return RunHandler([&] { return self->Handle(message, wparam, lparam); }, LRESULT{0});
}

LRESULT AutoSelect::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    clicking_ = true;
    const LRESULT result = CallOriginal(message, wparam, lparam);
    clicking_ = false;
    return result;
  }
  const LRESULT result = CallOriginal(message, wparam, lparam);
  if (message == WM_SETFOCUS && !clicking_) CallOriginal(EM_SETSEL, 0, -1);
  return result;
}

LRESULT PrefixSearch::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  constexpr wchar_t kFirstPrintable = L' ';
  constexpr wchar_t kDelete = 0x7F;
  if (message == WM_CHAR && wparam >= kFirstPrintable && wparam != kDelete &&
      !CallOriginal(CB_GETDROPPEDSTATE, 0, 0)) {
    Type(static_cast<wchar_t>(wparam));
    return 0;
  }
  return CallOriginal(message, wparam, lparam);
}

void PrefixSearch::Type(wchar_t typed) {
  const std::u16string& search = search_.Type(std::u16string(1, char16_t(typed)), clock_());
  const int search_length = static_cast<int>(search.size());
  const auto* search_text = reinterpret_cast<const wchar_t*>(search.c_str());
  const int count = static_cast<int>(CallOriginal(CB_GETCOUNT, 0, 0));
  std::wstring item;
  for (int i = 0; i < count; ++i) {
    const LRESULT length = CallOriginal(CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < search_length) continue;
    item.assign(static_cast<std::size_t>(length) + 1, L'\0');
    CallOriginal(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    if (CompareStringOrdinal(item.c_str(), search_length, search_text, search_length, TRUE) ==
        CSTR_EQUAL) {
      CallOriginal(CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

}  // namespace luntram::win

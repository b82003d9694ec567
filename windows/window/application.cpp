#include "application.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "dpi.h"
#include "luntram/application_text.h"
#include "luntram/box_text.h"
#include "luntram/errors.h"
#include "luntram/failure_box.h"
#include "luntram/handler_border.h"
#include "luntram/separators.h"
#include "luntram/utf.h"
#include "window_class.h"

namespace luntram::win {
namespace {

constexpr wchar_t kPathSeparator = L'\\';
constexpr wchar_t kIconName[] = L"MAINICON";
// Posted to the application window when it is activated (its taskbar
// button clicked): the main form takes the activation.
constexpr UINT kActivateForm = WM_APP;

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Maps one code point through UTF-16, since a point above U+FFFF takes two units there. If the
// result is not exactly one code point, the input comes back unchanged.
char32_t SystemLowerCase(char32_t point) {
  std::wstring units = Utf16<wchar_t>(std::u32string_view(&point, 1));
  CharLowerBuffW(units.data(), static_cast<DWORD>(units.size()));
  const std::u32string lowered = CodePoints(std::wstring_view(units));
  return lowered.size() == 1 ? lowered.front() : point;
}

// Without a backslash the whole path is the name; "C:\Tools\a.exe" gives "a.exe", and a path
// ending in a backslash gives an empty name.
std::wstring FileNameOf(std::wstring_view path) {
  const std::size_t last = path.rfind(kPathSeparator);
  return std::wstring(last == std::wstring_view::npos ? path : path.substr(last + 1));
}

// Disables every enabled, visible top-level window of this thread but
// `except`, and enables them again when it ends.
class DisabledThreadWindows {
 public:
  explicit DisabledThreadWindows(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledThreadWindows::Disable,
                      reinterpret_cast<LPARAM>(this));
  }
  ~DisabledThreadWindows() {
    for (const HWND window : windows_) {
      // A window may have been destroyed while the others were disabled, so each handle is checked
      // first.
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }
  DisabledThreadWindows(const DisabledThreadWindows&) = delete;
  DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND window, LPARAM self_pointer) {
    auto* self = reinterpret_cast<DisabledThreadWindows*>(self_pointer);
    // Only windows disabled here are recorded. One that was already disabled, say by another modal
    // box, therefore stays disabled afterwards.
    if (window != self->except_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      self->windows_.push_back(window);
    }
    // TRUE keeps the enumeration going to the next window.
    return TRUE;
  }

  HWND except_;
  std::vector<HWND> windows_;
};

// For the time of a box owned by the application window: the application
// window at the centre of the monitor of the window that was active, so that
// the box shows there, and back afterwards.
class OwnerOnActiveMonitor {
 public:
  OwnerOnActiveMonitor(HWND owner, HWND active) : owner_(owner) {
    if (active == nullptr) return;
    const HMONITOR monitor = MonitorFromWindow(active, MONITOR_DEFAULTTONEAREST);
    // On the same monitor nothing moves, and moved_ stays false so the destructor leaves the
    // position alone.
    if (monitor == MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)) return;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(owner, &home_)) return;
    const RECT& area = info.rcWork;
    // A work area from 1920 to 3840 across and 0 to 1040 down gives the point (2880, 520).
    MoveTo((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    moved_ = true;
  }
  ~OwnerOnActiveMonitor() {
    if (moved_ && IsWindow(owner_)) MoveTo(home_.left, home_.top);
  }
  OwnerOnActiveMonitor(const OwnerOnActiveMonitor&) = delete;
  OwnerOnActiveMonitor& operator=(const OwnerOnActiveMonitor&) = delete;

 private:
  void MoveTo(LONG left, LONG top) {
    SetWindowPos(owner_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND owner_;
  RECT home_{};
  bool moved_ = false;
};

// The error box belongs to the application window; the start-up failure box
// to the whole task, with no owner.
// A quote longer than a screenful is shown shortened; the box keeps to the
// screen and its button stays reachable.
Box BoxFor(const form::FailureBox& box, HWND application) {
  const std::wstring text = Utf16<wchar_t>(form::BoxDisplayText(box.text));
  if (box.kind == form::BoxKind::Error)
    return {Utf16<wchar_t>(box.title), text, MB_OK | MB_ICONERROR, application};
  return {Utf16<wchar_t>(box.title), text, MB_TASKMODAL | MB_ICONERROR, nullptr};
}

// MessageBoxW breaks the lines of its text only where a blank or the script
// allows (between ideographs, say): a quote with no such place, the digits of
// a long entry, made the box as wide as the whole quote, thousands of pixels,
// with its OK button off the screen. The box may take the width of the
// screen it shows on, at most the width of the Qt window's box, less what
// its icon, margins and frame take; its text the height of the screen less
// its title bar, button and margins.
constexpr int kMostBoxWidth = 1000;
constexpr int kBoxChromeWidth = 160;
constexpr int kBoxChromeHeight = 160;
// Text that can be broken is broken by the box at a width of its own, no
// less than this; its height is reckoned at this width.
constexpr int kNarrowestWrap = 240;
// A quote is shortened no further than this.
constexpr std::size_t kFewestQuoted = 40;
constexpr std::wstring_view kLineBreaks = L" \t\r\n";

constexpr bool IsHighSurrogate(wchar_t unit) noexcept { return unit >= 0xD800 && unit < 0xDC00; }

// Measures text in the fonts a message box may draw it in, the message font
// of the system and the dialog font; a piece is as long as fits in both, a
// text as tall as the taller makes it.
class BoxTextMeasure {
 public:
  BoxTextMeasure() : context_(CreateCompatibleDC(nullptr)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      message_font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  ~BoxTextMeasure() {
    if (message_font_ != nullptr) DeleteObject(message_font_);
    if (context_ != nullptr) DeleteDC(context_);
  }
  BoxTextMeasure(const BoxTextMeasure&) = delete;
  BoxTextMeasure& operator=(const BoxTextMeasure&) = delete;

  // The code units at the start of `text` that fit within `width` pixels.
  std::size_t Fit(std::wstring_view text, int width) const {
    std::size_t fit = text.size();
    InEachFont([&] {
      INT count = 0;
      SIZE size;
      if (GetTextExtentExPointW(context_, text.data(), static_cast<int>(text.size()), width, &count,
                                nullptr, &size))
        fit = std::min(fit, static_cast<std::size_t>(count));
    });
    return fit;
  }

  // The height of `text` broken at blanks within `width` pixels.
  int Height(std::wstring_view text, int width) const {
    int height = 0;
    InEachFont([&] {
      RECT rect{0, 0, width, 0};
      DrawTextW(context_, text.data(), static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
      height = std::max(height, static_cast<int>(rect.bottom - rect.top));
    });
    return height;
  }

 private:
  template <class Step>
  void InEachFont(Step step) const {
    if (context_ == nullptr) return;
    for (const HGDIOBJ font :
         {static_cast<HGDIOBJ>(message_font_), GetStockObject(DEFAULT_GUI_FONT)}) {
      if (font == nullptr) continue;
      const HGDIOBJ previous = SelectObject(context_, font);
      step();
      SelectObject(context_, previous);
    }
  }

  HDC context_;
  HFONT message_font_ = nullptr;
};

// `text` with line breaks put into every run without a blank that is wider
// than `width` pixels, each piece as wide as fits (at least one character; a
// surrogate pair stays together). Nothing else changes.
std::wstring BreakLongRuns(std::wstring_view text, int width, const BoxTextMeasure& measure) {
  std::wstring broken;
  broken.reserve(text.size() + text.size() / 16);
  while (!text.empty()) {
    const std::size_t blank = text.find_first_of(kLineBreaks);
    std::wstring_view run = text.substr(0, blank);
    while (!run.empty()) {
      std::size_t fit = measure.Fit(run, width);
      if (fit >= run.size()) {
        broken += run;
        break;
      }
      if (fit > 0 && IsHighSurrogate(run[fit - 1])) --fit;
      if (fit == 0) fit = IsHighSurrogate(run[0]) && run.size() > 1 ? 2 : 1;
      broken += run.substr(0, fit);
      broken += L'\n';
      run.remove_prefix(fit);
    }
    if (blank == std::wstring_view::npos) break;
    broken += text[blank];
    text.remove_prefix(blank + 1);
  }
  return broken;
}

// The text of a box owned by `owner` (or by no window) as it fits the work
// area of the monitor the box shows on, as MessageBoxW chooses it: long runs
// broken at the width the box may take, and a quote too tall for the screen
// shortened further, its beginning and end kept.
std::wstring FitToScreen(std::wstring_view text, HWND owner) {
  const HWND placed_by = owner != nullptr ? owner : GetActiveWindow();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(placed_by, MONITOR_DEFAULTTOPRIMARY), &monitor))
    return std::wstring(text);
  const UINT dpi = placed_by != nullptr ? WindowDpi(placed_by) : kDesignDpi;
  const RECT& work = monitor.rcWork;
  const int width =
      std::max(std::min(static_cast<int>(work.right - work.left), Scale(kMostBoxWidth, dpi)) -
                   Scale(kBoxChromeWidth, dpi),
               1);
  const int height = work.bottom - work.top - Scale(kBoxChromeHeight, dpi);
  const int narrow = std::min(width, Scale(kNarrowestWrap, dpi));
  const BoxTextMeasure measure;
  const std::string whole = Utf8(text);
  form::Screenful screenful = form::kBoxScreenful;
  std::wstring fitted = BreakLongRuns(text, width, measure);
  while (screenful.characters > kFewestQuoted && measure.Height(fitted, narrow) > height) {
    screenful = {screenful.characters / 2, std::max<std::size_t>(screenful.lines / 2, 2)};
    fitted = BreakLongRuns(Utf16<wchar_t>(form::BoxDisplayText(whole, screenful)), width, measure);
  }
  return fitted;
}

}  // namespace

void PresentMessageBox(const Box& box) {
  const std::wstring text = FitToScreen(box.text, box.owner);
  MessageBoxW(box.owner, text.c_str(), box.title.c_str(), box.flags);
}

std::wstring ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) ThrowLastError("GetModuleFileNameW");
    // A truncated result returns the full buffer size, so only a smaller length proves that the
    // path fitted. Otherwise the buffer doubles, from 260 to 520 characters and so on, and the
    // call is repeated.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ApplicationTitle(std::wstring_view program_path) {
  return Utf16<wchar_t>(
      luntram::ApplicationTitle(CodePoints(program_path), kPathSeparator, &SystemLowerCase));
}

Box StartupFailureBox(std::exception_ptr failure, std::wstring_view program_path) {
  return BoxFor(form::StartupFailureBox(DescribeFailure(failure), Utf8(FileNameOf(program_path))),
                nullptr);
}

TApplication::TApplication(std::wstring program_path)
    : program_path_(std::move(program_path)), separator_loader_([] { LoadRegionalSeparators(); }) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  icon_ = LoadIconW(instance, kIconName);
  RegisterClassOnce(
      instance,
      {.name = kApplicationClass, .procedure = &OwnerProcedure<TApplication>, .icon = icon_});
  // Zero size at the centre of the primary screen: all that shows of it is
  // the taskbar button, with the title and the icon.
  const std::wstring title = ApplicationTitle(program_path_);
  // The returned handle is only tested for failure. `this` travels as the creation parameter, and
  // window_ is already in use right after the call.
  if (CreateWindowExW(0, kApplicationClass, title.c_str(),
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                      nullptr, nullptr, instance, this) == nullptr)
    ThrowLastError("CreateWindowExW");
  if (icon_ != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  // FALSE gives this window its own copy of the system menu, so the deletions touch no other
  // window.
  if (const HMENU menu = GetSystemMenu(window_, FALSE)) {
    for (const UINT entry : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) DeleteMenu(menu, entry, MF_BYCOMMAND);
  }
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  // The sink captures `this`, so the destructor has to put the previous one back before the object
  // goes.
  previous_sink_ = SetFailureSink([this](std::exception_ptr failure) { ShowFailure(failure); });
}

TApplication::~TApplication() {
  SetFailureSink(std::move(previous_sink_));
  if (form_) {
    ShowWindow(form_->Handle(), SW_HIDE);
    Form1 = nullptr;
    form_.reset();
  }
  if (window_ != nullptr) DestroyWindow(window_);
}

std::wstring TApplication::Title() const {
  // One extra character leaves room for the terminating null; GetWindowTextW returns the count
  // without it, and the resize cuts it off.
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
  return title;
}

TForm1& TApplication::CreateForm(std::optional<UINT> dpi) {
  if (form_) throw std::logic_error("the main form exists already");
  form_ = std::make_unique<TForm1>(window_, dpi);
  Form1 = form_.get();
  return *form_;
}

int TApplication::Run(int show_command) {
  if (!form_) throw std::logic_error("no main form");
  const bool minimised = show_command == SW_SHOWMINNOACTIVE || show_command == SW_MINIMIZE ||
                         show_command == SW_SHOWMINIMIZED;
  // Both forms of showing leave the application window inactive; activation is left to the form's
  // own Show.
  ShowWindow(window_, minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
  if (!minimised) {
    form_->Show();
    form_shown_ = true;
  }
  MSG message;
  while (!terminated_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns -1 on an error, 0 for WM_QUIT and a nonzero value for other messages, so
    // -1 must be tested apart from 0.
    if (got == -1) ThrowLastError("GetMessageW");
    if (got == 0) break;
    ProcessMessage(message);
  }
  ShowWindow(form_->Handle(), SW_HIDE);
  // The global pointer is cleared before the form is destroyed, so code running during its
  // destruction finds null there.
  Form1 = nullptr;
  form_.reset();
  return exit_code_;
}

void TApplication::ProcessMessage(const MSG& message) {
  RunHandler(
      [&] {
        if (!form_ || !form_->PreTranslateMessage(message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        return 0;
      },
      0);
}

bool TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has taken WM_QUIT off the queue, so the flag must remember it; a later Run would
      // otherwise wait for a message that is gone.
      terminated_ = true;
      return false;
    }
    ProcessMessage(message);
  }
  return true;
}

void TApplication::ShowFailure(std::exception_ptr failure) {
  // Ends a mouse capture, such as a drag in progress, before the box opens, so that the box
  // receives the mouse input.
  if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  const form::FailureBox shown = form::RunningFailureBox(DescribeFailure(failure), Utf8(Title()),
                                                         Utf8(FileNameOf(program_path_)));
  const Box box = BoxFor(shown, window_);
  if (shown.kind != form::BoxKind::Error) {
    presenter_(box);
    return;
  }
  // Both handles are read before any window is disabled, because disabling can change the active
  // window and the focus.
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  {
    // Destruction runs in reverse: the owner moves back first, then the windows are enabled. Both
    // happen before the activation below, since a disabled window cannot take the focus.
    const DisabledThreadWindows disabled(window_);
    const OwnerOnActiveMonitor placed(window_, active);
    presenter_(box);
  }
  if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
  if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

BoxPresenter TApplication::SetBoxPresenter(BoxPresenter presenter) {
  return std::exchange(presenter_, std::move(presenter));
}

std::function<void()> TApplication::SetSeparatorLoader(std::function<void()> loader) {
  return std::exchange(separator_loader_, std::move(loader));
}

void TApplication::ReloadSeparators() {
  // Must be read before the loader runs, which replaces the mark; the form needs the old one to
  // recognise texts the user has not changed.
  const Separator previous = DecimalMark();
  separator_loader_();
  if (form_) form_->LocalizeShippedTexts(previous);
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // RegisterWindowMessageW returns 0 on failure, and without the zero test message 0 (WM_NULL)
  // would then trigger a reload.
  if (message == WM_SETTINGCHANGE || (taskbar_created_ != 0 && message == taskbar_created_)) {
    ReloadSeparators();
    return 0;
  }
  switch (message) {
    case WM_ENDSESSION:
      // A zero wparam means that the session is not ending after all, so the loop goes on.
      if (wparam) terminated_ = true;
      return 0;
    // Close on the taskbar button's menu closes the main form.
    case WM_CLOSE:
      if (form_) SendMessageW(form_->Handle(), WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE:
      // A disabled form is left alone, as it is while an error box is open. The activation is
      // posted so that it happens after the current activation change has finished.
      if (LOWORD(wparam) != WA_INACTIVE && form_ && IsWindowVisible(form_->Handle()) &&
          IsWindowEnabled(form_->Handle()))
        PostMessageW(window_, kActivateForm, 0, 0);
      return 0;
    case kActivateForm:
      // Visibility is tested again because the form may have been hidden or destroyed between
      // posting and arrival.
      if (form_ && IsWindowVisible(form_->Handle())) SetActiveWindow(form_->Handle());
      return 0;
    case WM_SYSCOMMAND: {
      // The default handling comes first, so the application window is already restored when the
      // form is shown.
      const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
      // A program started minimised shows its form at the first restore.
      if ((wparam & 0xFFF0) == SC_RESTORE && form_ && !form_shown_) {
        form_->Show();
        form_shown_ = true;
      }
      return result;
    }
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace luntram::win

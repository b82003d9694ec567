#include "Unit1.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cassert>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "dpi.h"
#include "luntram/announcements.h"
#include "luntram/application_text.h"
#include "luntram/handler_border.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/shipped_numbers.h"
#include "luntram/table_exports.h"
#include "luntram/text_contrast.h"
#include "luntram/utf.h"
#include "luntram/window_placement.h"
#include "window_class.h"

namespace luntram::win {

TForm1* Form1 = nullptr;

namespace {

// A fixed dialog frame: title bar with the system menu's close button only,
// no icon, no sizing border.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
constexpr UINT kFormClassStyle = CS_BYTEALIGNWINDOW | CS_SAVEBITS | CS_DBLCLKS;

// Control identifiers start above IDOK and IDCANCEL, so that no key the
// system turns into those commands reaches a control.
constexpr int kFirstControlId = 100;

// A list's text area is this much lower than its closed height: the system
// draws a three-pixel border above and below it.
constexpr int kListFieldBorders = 6;
// The open list's border, top and bottom together.
constexpr int kOpenListBorders = 2;

std::size_t IndexOf(std::string_view name) {
  const form::Control* control = form::FindControl(name);
  if (control == nullptr) throw std::logic_error("no control named " + std::string(name));
  return static_cast<std::size_t>(control - form::Controls().data());
}

const std::size_t kButton1 = IndexOf("Button1");

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

long AccessibleRole(form::ReaderRole role) {
  switch (role) {
    case form::ReaderRole::Grouping:
      return ROLE_SYSTEM_GROUPING;
    case form::ReaderRole::Text:
      return ROLE_SYSTEM_TEXT;
    case form::ReaderRole::ComboBox:
      return ROLE_SYSTEM_COMBOBOX;
    case form::ReaderRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case form::ReaderRole::ColumnHeader:
      return ROLE_SYSTEM_COLUMNHEADER;
    case form::ReaderRole::RowHeader:
      return ROLE_SYSTEM_ROWHEADER;
    case form::ReaderRole::Cell:
      return ROLE_SYSTEM_CELL;
    case form::ReaderRole::StaticText:
      break;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

void FillList(HWND list, const form::Control& control, Separator decimal) {
  for (const std::string& item : form::ShownItems(control, decimal)) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16<wchar_t>(item).c_str()));
  }
}

// The entries of the table's context menu.
constexpr UINT kCopyTableCommand = 1;
constexpr UINT kCopyCsvCommand = 2;
constexpr UINT kCopyOrdersCommand = 3;

COLORREF ColourRef(form::Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }
form::Rgb Colour(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Windows text ends its lines in a carriage return and a line feed; an edit
// box or an older program given bare line feeds shows the table as one line.
std::string WindowsLineEnds(std::string_view text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

void PutOnClipboard(HWND owner, std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) throw std::bad_alloc();
  auto* const units = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(units, text.size());
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "OpenClipboard");
  }
  EmptyClipboard();
  // The clipboard owns the memory once it has taken it.
  const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  const DWORD error = GetLastError();
  CloseClipboard();
  if (!taken) {
    GlobalFree(memory);
    throw std::system_error(static_cast<int>(error), std::system_category(), "SetClipboardData");
  }
}

}  // namespace

// The ladder command's view of the form: input texts as UTF-8 in buffers of
// its own, panel captions, panel reveals, stale cells repainted and described.
class FormLadderWindow final : public form::TableWindow {
 public:
  explicit FormLadderWindow(TForm1& form) : form_(form) {}

  // The entry is read from its control once per command: the command asks
  // for it twice (the echo and the number), and each read of a long text is
  // a copy and a conversion of all of it. Nothing can edit it meanwhile.
  std::string_view ReadText(Input input) override {
    std::string& buffer = buffers_[static_cast<std::size_t>(input)];
    if (input == Input::Edit1 && entry_read_) return buffer;
    const HWND control = form_.Control(InputName(input));
    if (input == Input::Edit1) {
      entry_read_ = true;
      wide_.resize(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1);
      wide_.resize(static_cast<std::size_t>(
          GetWindowTextW(control, wide_.data(), static_cast<int>(wide_.size()))));
    } else {
      wide_.clear();
      const LRESULT item = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (item != CB_ERR) {
        wide_.resize(static_cast<std::size_t>(
                         SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0)) +
                     1);
        wide_.resize(
            static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                                  reinterpret_cast<LPARAM>(wide_.data()))));
      }
    }
    Utf8Into(std::wstring_view(wide_), buffer);
    return buffer;
  }

  void SetCaption(int panel, std::string_view text) override {
    SetWindowTextW(form_.Panel(panel), Utf16<wchar_t>(text).c_str());
    ++written_;
  }

  void ShowPanel(int panel) override { form_.ShowPanel(panel); }

  void SetStale(int panel, bool stale) override {
    const HWND cell = form_.Panel(panel);
    SetReaderDescription(cell, stale ? Utf16<wchar_t>(form::kStaleCellWord) : std::wstring());
    InvalidateRect(cell, nullptr, TRUE);
  }

  // True once a command has written the whole ladder.
  bool WroteLadder() const noexcept { return written_ == 3 * kLevels; }

 private:
  TForm1& form_;
  int written_ = 0;
  bool entry_read_ = false;
  std::wstring wide_;
  std::array<std::string, luntram::kInputCount> buffers_;
};

TForm1::TForm1(HWND owner, std::optional<UINT> dpi) : dpi_fixed_(dpi.has_value()) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClassOnce(instance, {.name = kFormClass,
                               .procedure = &OwnerProcedure<TForm1>,
                               .style = kFormClassStyle,
                               .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
  RegisterControlClasses(instance);
  const SIZE design = WindowSizeForClient(form::kClientWidth, form::kClientHeight, kFormStyle,
                                          kFormExStyle, kDesignDpi);
  const std::wstring caption = Utf16<wchar_t>(form::kFormCaption);
  if (CreateWindowExW(kFormExStyle, kFormClass, caption.c_str(), kFormStyle, form::kFormLeft,
                      form::kFormTop, design.cx, design.cy, owner, nullptr, instance,
                      this) == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateWindowExW");
  try {
    dpi_ = dpi.value_or(WindowDpi(window_));
    CreateControls();
    NameForReaders();
    ApplyScale();
    // The window keeps its design size until its first showing fits it.
    const SIZE size =
        FrameAround(Scale(form::kClientWidth, dpi_), Scale(form::kClientHeight, dpi_));
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } catch (...) {
    DestroyWindow(window_);
    throw;
  }
}

TForm1::~TForm1() {
  reader_form_.reset();
  behaviours_.clear();
  for (const HWND control : controls_) {
    if (control != nullptr) RemoveReaderText(control);
  }
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

HWND TForm1::Control(std::string_view name) const noexcept {
  const form::Control* control = form::FindControl(name);
  return control != nullptr ? controls_[static_cast<std::size_t>(control - form::Controls().data())]
                            : nullptr;
}

HWND TForm1::Panel(int number) const {
  if (number < kFirstPanel || number > kLastPanel) throw std::out_of_range("no such panel");
  return Control("Panel" + std::to_string(number));
}

void TForm1::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const Separator decimal = DecimalMark();
  const auto controls = form::Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const form::Control& control = controls[i];
    const HWND parent =
        control.parent == form::kFormName ? window_ : controls_[IndexOf(control.parent)];
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (control.visible ? WS_VISIBLE : 0);
    DWORD ex_style = 0;
    const wchar_t* window_class = kPanelClass;
    switch (control.role) {
      case form::Role::GroupFrame:
        window_class = kGroupFrameClass;
        style |= WS_CLIPCHILDREN;
        // Only a system with right-to-left language support reads a caption
        // right to left.
        if (control.right_to_left_reading && GetSystemMetrics(SM_MIDEASTENABLED))
          ex_style |= WS_EX_RTLREADING;
        break;
      case form::Role::Edit:
        window_class = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        ex_style = WS_EX_CLIENTEDGE;
        break;
      case form::Role::DropDownList:
        window_class = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        break;
      case form::Role::Button:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
        break;
      case form::Role::Panel:
        break;
    }
    const std::wstring caption = control.role == form::Role::DropDownList
                                     ? std::wstring()
                                     : Utf16<wchar_t>(form::ShownCaption(control, decimal));
    const HWND created = CreateWindowExW(
        ex_style, window_class, caption.c_str(), style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(i))),
        instance, nullptr);
    if (created == nullptr)
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "CreateWindowExW " + std::string(control.name));
    controls_[i] = created;
    switch (control.role) {
      case form::Role::Edit:
        SendMessageW(created, EM_SETLIMITTEXT, 0, 0);
        // The text it was created with is the shipped one, not the user's;
        // some systems count it as an edit.
        SendMessageW(created, EM_SETMODIFY, FALSE, 0);
        behaviours_.push_back(std::make_unique<AutoSelect>(created));
        break;
      case form::Role::DropDownList:
        FillList(created, control, decimal);
        behaviours_.push_back(std::make_unique<PrefixSearch>(created, clock_));
        break;
      case form::Role::Button:
        behaviours_.push_back(std::make_unique<ReaderAnswers>(created));
        break;
      default:
        break;
    }
  }
  // Later controls lie above earlier ones, as the description orders them.
  for (const HWND control : controls_)
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Every control's window procedure is ours or subclassed, and answers
// readers with these texts; the form's own answers gather the table.
void TForm1::NameForReaders() {
  const auto controls = form::Controls();
  std::vector<HWND> outside_table;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const form::Control& control = controls[i];
    const form::ReaderRole role = form::ReaderRoleOf(control);
    ReaderText::Value value = ReaderText::Value::System;
    if (role == form::ReaderRole::Cell || control.role == form::Role::Edit)
      value = ReaderText::Value::WindowText;
    else if (control.role == form::Role::DropDownList)
      value = ReaderText::Value::ChosenItem;
    reader_texts_[i] = {Utf16<wchar_t>(form::ReaderName(control)), AccessibleRole(role), value, {}};
    SetReaderText(controls_[i], reader_texts_[i]);
    if (control.parent == form::kFormName && form::PartOfTable(control) == form::TablePart::None)
      outside_table.push_back(controls_[i]);
  }
  ReaderForm::Grid table{};
  for (int row = 0; row < form::kTableRows; ++row) {
    for (std::size_t column = 0; column < form::kTableColumns; ++column)
      table[std::size_t(row)][column] = Panel(form::TablePanel(row, column));
  }
  reader_form_ = std::make_unique<ReaderForm>(window_, std::move(outside_table), table);
}

RECT TForm1::ScaledBounds(const form::Control& control) const noexcept {
  const form::Bounds& b = control.bounds;
  return {Scale(b.left, dpi_), Scale(b.top, dpi_), Scale(b.Right(), dpi_), Scale(b.Bottom(), dpi_)};
}

// Font and bounds of every control at the current DPI.
void TForm1::ApplyScale() {
  const HFONT old_font = font_;
  const form::Font& described = form::kFormFont;
  const std::wstring face = Utf16<wchar_t>(described.face);
  // A negative height asks for the characters' height, leading excluded.
  font_ =
      CreateFontW(-Scale(described.pixel_height, dpi_), 0, 0, 0, described.weight, described.italic,
                  described.underline, described.strike_out, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
  const auto controls = form::Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const HWND control = controls_[i];
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    const RECT bounds = ScaledBounds(controls[i]);
    int height = bounds.bottom - bounds.top;
    if (controls[i].role == form::Role::DropDownList) {
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - kListFieldBorders);
      SendMessageW(control, CB_SETITEMHEIGHT, 0, Scale(form::kListItemHeight, dpi_));
      SendMessageW(control, CB_SETMINVISIBLE, form::kDropDownCount, 0);
      // The window's height includes the open list: room for the drop-down
      // count of items at the height the system gives them (some systems
      // keep the font's height for a list that is not drawn by its owner).
      const auto item_height = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
      height += form::kDropDownCount * item_height + kOpenListBorders;
    }
    SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (old_font != nullptr) DeleteObject(old_font);
  if (placed_) Fit();
}

// The client area becomes the extent of the visible direct children; the
// top-left corner stays where it is.
void TForm1::Fit() {
  const auto controls = form::Controls();
  const std::optional<form::Bounds> extent = form::VisibleExtent([&](const form::Control& c) {
    const HWND control = controls_[static_cast<std::size_t>(&c - controls.data())];
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  });
  // GroupBox1 starts at the origin and is always shown.
  assert(extent && extent->left == 0 && extent->top == 0);
  const SIZE size = FrameAround(Scale(extent->Right(), dpi_), Scale(extent->Bottom(), dpi_));
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's size around a client area: the frame is the system's, at the
// DPI of the monitor the window is on.
SIZE TForm1::FrameAround(int client_width, int client_height) const noexcept {
  return WindowSizeForClient(client_width, client_height, kFormStyle, kFormExStyle,
                             WindowDpi(window_));
}

// Centres the design size, frame included, on the virtual desktop measured
// from the screen origin, then fits: the compact window's top edge is where
// the full window's lies.
void TForm1::PlaceAtFirstShowing() {
  const SIZE design =
      FrameAround(Scale(form::kClientWidth, dpi_), Scale(form::kClientHeight, dpi_));
  const form::Position corner = form::DesktopCentre(
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
      static_cast<int>(design.cx), static_cast<int>(design.cy));
  SetWindowPos(window_, nullptr, corner.left, corner.top, design.cx, design.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  placed_ = true;
  Fit();
}

void TForm1::Show() {
  if (!placed_) PlaceAtFirstShowing();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

void TForm1::Button1Click(HWND) {
  FormLadderWindow window(*this);
  stale_.RunCommand(window);
  // A failure has its box and no announcement: the command ended inside
  // RunCommand, before this line.
  reader_form_->Announce(Utf16<wchar_t>(form::CommandAnnouncement(window.WroteLadder())));
}

void TForm1::CopyTable() {
  if (!IsWindowVisible(Panel(form::TablePanel(0, 0)))) return;
  std::array<std::string, kLastPanel + 1> captions;
  const std::string text = form::TableText([&](int panel) -> std::string_view {
    return captions[static_cast<std::size_t>(panel)] = Utf8(WindowText(Panel(panel)));
  });
  PutOnClipboard(window_, Utf16<wchar_t>(WindowsLineEnds(text)));
  reader_form_->Announce(Utf16<wchar_t>(form::kTableCopiedAnnouncement));
}

void TForm1::CopyCsv() {
  if (!IsWindowVisible(Panel(form::TablePanel(0, 0)))) return;
  std::array<std::string, kLastPanel + 1> captions;
  const std::string text = form::TableCsv([&](int panel) -> std::string_view {
    return captions[static_cast<std::size_t>(panel)] = Utf8(WindowText(Panel(panel)));
  });
  PutOnClipboard(window_, Utf16<wchar_t>(text));
}

void TForm1::CopyOrders() {
  if (!IsWindowVisible(Panel(form::TablePanel(0, 0)))) return;
  // The table shows one command's whole ladder: every cell current, and
  // level 1's profit price written.
  bool complete = !WindowText(Panel(ProfitCell(1))).empty();
  for (int cell = EntryCell(1); cell <= kLastPanel; ++cell)
    complete = complete && !stale_.IsStale(cell);
  const std::optional<std::string> orders = form::WindowOrders(CurrentLadderState(), complete);
  if (orders) PutOnClipboard(window_, Utf16<wchar_t>(WindowsLineEnds(*orders)));
}

bool TForm1::IsPanel(HWND window) const noexcept {
  const auto controls = form::Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls_[i] == window) return controls[i].role == form::Role::Panel;
  }
  return false;
}

// Ctrl+C copies the table unless the edit box has a selection to copy.
bool TForm1::CopiesTable(const MSG& message) const noexcept {
  if (message.wParam != 'C' || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 ||
      GetKeyState(VK_SHIFT) < 0)
    return false;
  const HWND edit = Control("Edit1");
  if (GetFocus() != edit) return true;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == end;
}

// The menu stands at the pointer, or at the panel's corner when the menu key
// asked for it.
void TForm1::ShowTableMenu(HWND panel, LPARAM screen_point) {
  POINT at{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
  if (screen_point == -1) {
    at = {0, 0};
    ClientToScreen(panel, &at);
  }
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreatePopupMenu");
  AppendMenuW(menu, MF_STRING, kCopyTableCommand, Utf16<wchar_t>(form::kCopyTableCaption).c_str());
  AppendMenuW(menu, MF_STRING, kCopyCsvCommand, Utf16<wchar_t>(form::kCopyCsvCaption).c_str());
  AppendMenuW(menu, MF_STRING, kCopyOrdersCommand,
              Utf16<wchar_t>(form::kCopyOrdersCaption).c_str());
  const auto chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen == kCopyTableCommand) CopyTable();
  if (chosen == kCopyCsvCommand) CopyCsv();
  if (chosen == kCopyOrdersCommand) CopyOrders();
}

// Stale cells in the scheme's own dimmed text colour where it is readable on
// the face (a high-contrast scheme's is), else in the button text colour
// dimmed towards the face only as far as stays readable; every other panel
// in the button text colour, on the face colour.
LRESULT TForm1::PanelTextColour(HDC dc, HWND panel) const {
  bool stale = false;
  for (int cell = EntryCell(1); cell <= kLastPanel; ++cell) {
    if (Panel(cell) == panel) stale = stale_.IsStale(cell);
  }
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  COLORREF colour = text;
  if (stale) {
    const form::Rgb face = Colour(GetSysColor(COLOR_BTNFACE));
    const form::Rgb grey = Colour(GetSysColor(COLOR_GRAYTEXT));
    colour = ColourRef(form::ContrastRatio(grey, face) >= form::kDimmedTextContrast
                           ? grey
                           : form::DimmedTextColour(Colour(text), face));
  }
  SetTextColor(dc, colour);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void TForm1::ShowPanel(int number) {
  ShowWindow(Panel(number), SW_SHOWNA);
  Fit();
}

bool TForm1::IsDroppedDownList(HWND control) const noexcept {
  const auto controls = form::Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls_[i] == control && controls[i].role == form::Role::DropDownList)
      return SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  return false;
}

bool TForm1::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  const HWND focus = GetFocus();
  switch (message.wParam) {
    case VK_TAB:
      if (control || alt) return false;
      MoveFocus(shift);
      return true;
    case VK_RETURN:
      if (IsDroppedDownList(focus)) return false;
      if (!shift && !control && !alt && focus == controls_[kButton1]) Click();
      return true;
    case VK_ESCAPE:
      return !IsDroppedDownList(focus);
    case 'C':
      if (!CopiesTable(message)) return false;
      CopyTable();
      return true;
    default:
      return false;
  }
}

void TForm1::MoveFocus(bool backward) {
  std::vector<HWND> cycle;
  for (const form::Control* control : form::TabCycle()) {
    const HWND window = Control(control->name);
    if (IsWindowVisible(window) && IsWindowEnabled(window)) cycle.push_back(window);
  }
  if (cycle.empty()) return;
  const auto current = std::find(cycle.begin(), cycle.end(), GetFocus());
  std::size_t next = 0;
  if (current == cycle.end()) {
    next = backward ? cycle.size() - 1 : 0;
  } else {
    const auto at = static_cast<std::size_t>(current - cycle.begin());
    next = backward ? (at + cycle.size() - 1) % cycle.size() : (at + 1) % cycle.size();
  }
  SetFocus(cycle[next]);
}

void TForm1::Click() {
  const HWND button = controls_[kButton1];
  SendMessageW(window_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void TForm1::LocalizeShippedTexts(Separator previous) {
  const Separator current = DecimalMark();
  if (current == previous) return;
  const auto controls = form::Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const form::Control& control = controls[i];
    if (!control.shipped_numbers) continue;
    const HWND window = controls_[i];
    if (control.role == form::Role::DropDownList) {
      const LRESULT chosen = SendMessageW(window, CB_GETCURSEL, 0, 0);
      SendMessageW(window, CB_RESETCONTENT, 0, 0);
      FillList(window, control, current);
      SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    } else if (const std::optional<std::string> text = form::RelocalizedCaption(
                   control, Utf8(WindowText(window)), SendMessageW(window, EM_GETMODIFY, 0, 0) != 0,
                   previous, current)) {
      SetWindowTextW(window, Utf16<wchar_t>(*text).c_str());
      SendMessageW(window, EM_SETMODIFY, FALSE, 0);
    }
  }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const auto sender = reinterpret_cast<HWND>(lparam);
      if (sender == nullptr || sender != controls_[kButton1]) return 0;
      switch (HIWORD(wparam)) {
        case BN_CLICKED:
          Button1Click(sender);
          break;
        // The focused button shows the default-button frame.
        case BN_SETFOCUS:
          SendMessageW(sender, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
          break;
        case BN_KILLFOCUS:
          SendMessageW(sender, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) last_focus_ = focus;
      } else if (!HIWORD(wparam)) {
        SetFocus(last_focus_ != nullptr ? last_focus_ : Control("Edit1"));
      }
      return 0;
    case WM_CLOSE:
      // Closing the main form ends the run; the window stays until the
      // application destroys it.
      PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED:
      if (!dpi_fixed_) {
        dpi_ = LOWORD(wparam);
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyScale();
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      if (!IsPanel(reinterpret_cast<HWND>(lparam)))
        return DefWindowProcW(window_, message, wparam, lparam);
      return PanelTextColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    // The table's panels offer the copy; they pass the request on to here.
    case WM_CONTEXTMENU:
      if (!IsPanel(reinterpret_cast<HWND>(wparam)))
        return DefWindowProcW(window_, message, wparam, lparam);
      ShowTableMenu(reinterpret_cast<HWND>(wparam), lparam);
      return 0;
    case WM_GETOBJECT:
      if (reader_form_ != nullptr) {
        if (const LRESULT answer = reader_form_->Answer(wparam, lparam)) return answer;
      }
      return DefWindowProcW(window_, message, wparam, lparam);
    // A press on the window's own background starts nothing.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace luntram::win

// The main window on the Win32 API: the four inputs of the ladder command,
// its button and the eight-row result table, built from the form description.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "controls.h"
#include "luntram/form_description.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "luntram/stale_cells.h"
#include "reader.h"

namespace luntram::win {

inline constexpr wchar_t kFormClass[] = L"TForm1";

class TForm1 {
 public:
  // Builds the window and its controls, hidden, owned by `owner`. `dpi`
  // replaces the monitor's DPI (for tests of the scaled layout).
  explicit TForm1(HWND owner, std::optional<UINT> dpi = std::nullopt);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const noexcept { return window_; }
  // A control by its name in the description; null for an unknown name.
  HWND Control(std::string_view name) const noexcept;
  // Panel1 .. Panel36 by number.
  HWND Panel(int number) const;
  UINT Dpi() const noexcept { return dpi_; }

  // The first call places the window, centred on the desktop, fits it to its
  // visible controls and shows it; later calls only show and activate it.
  void Show();

  // The ladder command.
  void Button1Click(HWND sender);

  // The dialog keys of the message loop: Tab and Shift+Tab move the focus
  // along the Tab cycle; Enter clicks Button1 while it has the focus; Enter
  // and Escape do nothing elsewhere (a dropped-down list keeps them). True
  // when the message was taken.
  bool PreTranslateMessage(const MSG& message);

  // The shipped number texts again, for a decimal separator that changed
  // from `previous`: the lists' items, and the entry text if the user has
  // not changed it.
  void LocalizeShippedTexts(Separator previous);

  // For tests: the clock of the three lists' prefix search.
  void SetSearchClock(SearchClock clock) { clock_ = std::move(clock); }

  // The result table as tab-separated text on the clipboard (Unicode text):
  // Ctrl+C in the window, in the edit box only while nothing there is
  // selected, and the table's context menu. Nothing while the table is
  // hidden.
  void CopyTable();
  // The shown table as CSV, and the last command's ladder as the orders
  // file, on the clipboard ("Копировать как CSV", "Копировать ордера").
  // Nothing while the table is hidden, nor orders while a cell is stale or
  // no ladder was computed.
  void CopyCsv();
  void CopyOrders();

 private:
  template <class Owner>
  friend LRESULT CALLBACK OwnerProcedure(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) noexcept { window_ = window; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  void NameForReaders();
  void ApplyScale();
  RECT ScaledBounds(const form::Control& control) const noexcept;
  SIZE FrameAround(int client_width, int client_height) const noexcept;
  void Fit();
  void PlaceAtFirstShowing();
  void MoveFocus(bool backward);
  void Click();
  void ShowPanel(int number);
  bool IsDroppedDownList(HWND control) const noexcept;
  bool IsPanel(HWND window) const noexcept;
  bool CopiesTable(const MSG& message) const noexcept;
  void ShowTableMenu(HWND panel, LPARAM screen_point);
  LRESULT PanelTextColour(HDC dc, HWND panel) const;

  friend class FormLadderWindow;

  HWND window_ = nullptr;
  UINT dpi_ = 0;
  bool dpi_fixed_ = false;
  HFONT font_ = nullptr;
  bool placed_ = false;
  HWND last_focus_ = nullptr;
  SearchClock clock_ = form::SteadySearchClock();
  // Their captions are painted dimmed and described to readers as stale.
  form::StaleCells stale_;
  // In the order of the description.
  std::array<HWND, form::kControlCount> controls_{};
  std::array<ReaderText, form::kControlCount> reader_texts_;
  std::unique_ptr<ReaderForm> reader_form_;
  std::vector<std::unique_ptr<Subclass>> behaviours_;
};

// The main form; the application creates it and sets this.
extern TForm1* Form1;

}  // namespace luntram::win

// The window classes of our own (group frame, panel) and the behaviours that
// the system's edit box and drop-down list lack: selecting all on keyboard
// focus, and the prefix search with its pause rule.
#pragma once

#include <windows.h>

#include "luntram/search_text.h"

namespace luntram::win {

inline constexpr wchar_t kGroupFrameClass[] = L"LuntramGroupFrame";
inline constexpr wchar_t kPanelClass[] = L"LuntramPanel";

// Registers both classes once per process.
void RegisterControlClasses(HINSTANCE instance);

using form::SearchClock;

// Replaces a system control's window procedure for the object's lifetime;
// messages that Handle leaves go to the original one. A screen reader's
// question (WM_GETOBJECT) is answered with the control's reader text, if it
// has one (reader.h).
class Subclass {
 public:
  explicit Subclass(HWND window);
  virtual ~Subclass();
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  HWND Window() const noexcept { return window_; }

 protected:
  virtual LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  LRESULT CallOriginal(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_;
  WNDPROC original_;
};

// The whole text of an edit box is selected when it receives the focus other
// than by a mouse click.
class AutoSelect final : public Subclass {
 public:
  using Subclass::Subclass;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool clicking_ = false;
};

// Nothing but the answers to screen readers: the system's button object
// would take the button for a plain client area on some systems.
class ReaderAnswers final : public Subclass {
 public:
  using Subclass::Subclass;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
    return CallOriginal(message, wparam, lparam);
  }
};

// Characters typed into a closed drop-down list choose the first item that
// begins with the search text, letter case ignored.
class PrefixSearch final : public Subclass {
 public:
  // `clock` must outlive the object.
  PrefixSearch(HWND list, const SearchClock& clock) : Subclass(list), clock_(clock) {}

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Type(wchar_t typed);

  const SearchClock& clock_;
  form::SearchText search_;
};

}  // namespace luntram::win

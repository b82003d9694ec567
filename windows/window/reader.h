// What screen readers get of a control through the system's accessibility
// interface: the system's own object for the control's client area, with the
// name, role and description that the form gives it. Names from window texts
// alone do not serve: an edit box or a list would borrow the text of a window
// beside it, and a panel would be an unnamed client area.
#pragma once

#include <windows.h>

#include <string>

namespace luntram::win {

struct ReaderText {
  std::wstring name;
  // A ROLE_SYSTEM_* value.
  long role = 0;
  // The window's own text is its description: a result cell's value, read
  // after its name and role.
  bool text_is_description = false;
};

// Gives `window` the text, which must stay until RemoveReaderText.
void SetReaderText(HWND window, const ReaderText& text);
void RemoveReaderText(HWND window);

// The answer to WM_GETOBJECT for a window with a reader text, or 0 (the
// window's default handling then applies).
LRESULT AnswerReaderQuery(HWND window, WPARAM wparam, LPARAM lparam) noexcept;

// Tells listening readers that the description of a window with a reader text
// has changed with its window text.
void NotifyReaderTextChange(HWND window);

}  // namespace luntram::win

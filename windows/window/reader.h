// What screen readers get of the form through the system's accessibility
// interface. Each control answers with the system's own object for its
// client area, with the name, role, value and description that the form
// gives it: names from window texts alone do not serve (an edit box or a
// list would borrow the text of a window beside it, and a panel would be an
// unnamed client area). The form's own object gathers the table's panels
// into a table of rows, so that a reader walks the ladder row by row, and
// holds the announcement that a reader speaks once a command has ended.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "luntram/result_table.h"

namespace luntram::win {

struct ReaderText {
  std::wstring name;
  // A ROLE_SYSTEM_* value.
  long role = 0;
  // Where the value a reader speaks after the name and role comes from.
  enum class Value {
    System,      // the system's object
    WindowText,  // the window's own text: a result cell's number
    ChosenItem,  // a drop-down list's chosen item (the system's list gives none)
  };
  Value value = Value::System;
  // Spoken after the value; SetReaderDescription changes it.
  std::wstring description;
};

// Gives `window` the text, which must stay until RemoveReaderText.
void SetReaderText(HWND window, ReaderText& text);
void RemoveReaderText(HWND window);

// The answer to WM_GETOBJECT for a window with a reader text, or 0 (the
// window's default handling then applies).
LRESULT AnswerReaderQuery(HWND window, WPARAM wparam, LPARAM lparam) noexcept;

// Tells listening readers that the value of a window whose value is its
// window text has changed with that text.
void NotifyReaderTextChange(HWND window);

// Replaces the description of a window with a reader text and tells
// listening readers when it changed.
void SetReaderDescription(HWND window, std::wstring description);

// The object identifier under which the form answers with its announcement
// (the object of EVENT_OBJECT_LIVEREGIONCHANGED).
inline constexpr LONG kAnnouncementObjectId = 1;

namespace detail {
struct ReaderTree;
}

// The form's side of the readers' view: the form's client object lists the
// controls outside the table and then the table, whose rows hold the panels;
// each panel's object has its row as parent and moves by row and column.
class ReaderForm {
 public:
  // Rows as form::TablePanel numbers them: the header row first.
  using Grid = std::array<std::array<HWND, form::kTableColumns>, form::kTableRows>;

  // `children` are the form's direct children outside the table, in reading
  // order; all windows must outlive the object.
  ReaderForm(HWND form, std::vector<HWND> children, const Grid& table);
  ~ReaderForm();
  ReaderForm(const ReaderForm&) = delete;
  ReaderForm& operator=(const ReaderForm&) = delete;

  // The answer to the form's WM_GETOBJECT, or 0 for the default handling.
  LRESULT Answer(WPARAM wparam, LPARAM lparam) noexcept;

  // Makes `text` the announcement and tells listening readers once, as a
  // polite live region: a reader speaks it when it has finished what it is
  // saying.
  void Announce(std::wstring text);

 private:
  HWND form_;
  std::shared_ptr<detail::ReaderTree> tree_;
};

}  // namespace luntram::win

/*
 * Works out a screen reader's role and name for a control from the positions, parents and captions
 * in Controls(). PartOfTable places a panel by geometry, and both ReaderRoleOf and ReaderName
 * branch on its answer before they look at anything else. Inputs take their name from a group
 * frame instead. Nothing is cached: each lookup scans the controls again, so moving a panel in the
 * table can change its role and name.
 */
#include "luntram/reader_names.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace luntram::form {
namespace {

constexpr std::string_view kRowSeparator = " ";
constexpr std::string_view kColumnSeparator = ", ";

bool IsPanel(const Control& control) { return control.role == Role::Panel; }

// Shared edges count as inside, so a control flush with its frame is still contained.
bool Contains(const Bounds& outer, const Bounds& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// The smallest top among all panels marks the header row. At least one panel must exist.
int HeaderTop() {
  std::optional<int> top;
  for (const Control& control : Controls()) {
    if (IsPanel(control) && (!top || control.bounds.top < *top)) top = control.bounds.top;
  }
  assert(top);
  return *top;
}

// The leftmost panel on the line of `control`.
const Control& RowHeaderOf(const Control& control) {
  // Starting from the control itself and replacing it only by a panel strictly further left
  // returns the same object when it already leads its line; PartOfTable compares addresses on that
  // basis. Tops must match exactly, so a panel one pixel off its line would form a line of its
  // own.
  const Control* leader = &control;
  for (const Control& other : Controls()) {
    if (IsPanel(other) && other.bounds.top == control.bounds.top &&
        other.bounds.left < leader->bounds.left)
      leader = &other;
  }
  return *leader;
}

// The header panel over the middle of `control`: the header panels sit a
// pixel off their columns, so edges do not line up.
const Control& ColumnHeaderOf(const Control& control) {
  // A panel with left 10 and width 41 has its middle at 30, which a header starting at 11 still
  // covers. The header's left edge counts and its right edge does not, so adjoining headers never
  // both match.
  const int middle = control.bounds.left + control.bounds.width / 2;
  const int header_top = HeaderTop();
  const auto controls = Controls();
  const auto header = std::find_if(controls.begin(), controls.end(), [&](const Control& other) {
    return IsPanel(other) && other.bounds.top == header_top && other.bounds.left <= middle &&
           middle < other.bounds.Right();
  });
  assert(header != controls.end());
  return *header;
}

// The group frame that holds `input`: its parent, or the frame beside it
// under the same parent that it lies over.
const Control* FrameOf(const Control& input) {
  // The parent is tried first; only when it is no group frame does the search turn to sibling
  // frames, where the first that contains the input wins.
  const Control* parent = FindControl(input.parent);
  if (parent != nullptr && parent->role == Role::GroupFrame) return parent;
  for (const Control& other : Controls()) {
    if (other.role == Role::GroupFrame && other.parent == input.parent &&
        Contains(other.bounds, input.bounds))
      return &other;
  }
  return nullptr;
}

// The row-number panel has a column header too, and its caption leads the name: captions "No" and
// "3" would give "No 3".
std::string RowName(const Control& row_header) {
  std::string name(ColumnHeaderOf(row_header).caption);
  name += kRowSeparator;
  name += row_header.caption;
  return name;
}

}  // namespace

TablePart PartOfTable(const Control& control) {
  if (!IsPanel(control)) return TablePart::None;
  // This test must come before the next one: the leftmost header panel also leads its own line and
  // would otherwise be taken for a row header.
  if (control.bounds.top == HeaderTop()) return TablePart::ColumnHeader;
  if (&RowHeaderOf(control) == &control) return TablePart::RowHeader;
  return TablePart::Cell;
}

ReaderRole ReaderRoleOf(const Control& control) {
  switch (PartOfTable(control)) {
    case TablePart::ColumnHeader:
      return ReaderRole::ColumnHeader;
    case TablePart::RowHeader:
      return ReaderRole::RowHeader;
    case TablePart::Cell:
      return ReaderRole::Cell;
    case TablePart::None:
      break;
  }
  switch (control.role) {
    case Role::GroupFrame:
      return ReaderRole::Grouping;
    case Role::Edit:
      return ReaderRole::Text;
    case Role::DropDownList:
      return ReaderRole::ComboBox;
    case Role::Button:
      return ReaderRole::PushButton;
    case Role::Panel:
      break;
  }
  return ReaderRole::StaticText;
}

std::string ReaderName(const Control& control) {
  switch (PartOfTable(control)) {
    case TablePart::RowHeader:
      return RowName(control);
    case TablePart::Cell: {
      // Builds on the name of the row's leading panel, so "No 3" under a column captioned "Lot"
      // would read "No 3, Lot".
      std::string name = RowName(RowHeaderOf(control));
      name += kColumnSeparator;
      name += ColumnHeaderOf(control).caption;
      return name;
    }
    case TablePart::ColumnHeader:
    case TablePart::None:
      break;
  }
  if (const Control* frame = ReaderLabelOf(control)) {
    // An edit box's caption is its text, and a list has none.
    return std::string(frame->caption);
  }
  return std::string(control.caption);
}

const Control* ReaderLabelOf(const Control& control) {
  if (control.role != Role::Edit && control.role != Role::DropDownList) return nullptr;
  const Control* frame = FrameOf(control);
  // Every edit box and list in the control table must have a frame, by parent or by position, or
  // it has no label to be named by.
  assert(frame != nullptr);
  return frame;
}

std::string CellReaderName(std::string_view text, bool stale) {
  std::string name(text);
  if (!stale) return name;
  // The separator is added only after some text: "1.25" becomes "1.25, устарело", while an empty
  // cell gets the bare word.
  if (!name.empty()) name += kColumnSeparator;
  name += kStaleCellWord;
  return name;
}

}  // namespace luntram::form

// What a screen reader hears for each control of the form: the inputs by the
// caption of the group frame around them, the button and the column headers
// by their own caption, a row-number panel as its row, and a result cell by
// its row and its column; and what kind of control it announces. Both follow
// from the control table alone, so every front end speaks the same words and
// only turns the kind into its toolkit's role.
#pragma once

#include <string>
#include <string_view>

#include "luntram/form_description.h"

namespace luntram::form {

// The place of a panel in the result table.
enum class TablePart {
  None,          // not a panel of the table
  ColumnHeader,  // the panels of the header row
  RowHeader,     // the row-number panel at the start of each row
  Cell,          // a result cell; the ladder command writes its text
};

// The table's header row is its topmost line of panels; each later line is
// one row, led by its leftmost panel.
TablePart PartOfTable(const Control& control);

// What a reader announces a control as.
enum class ReaderRole {
  Grouping,      // a group frame
  Text,          // the edit box
  ComboBox,      // a drop-down list
  PushButton,    // the button
  ColumnHeader,  // a panel of the table's header row
  RowHeader,     // a row-number panel
  Cell,          // a result cell
  StaticText,    // a panel outside the table
};

ReaderRole ReaderRoleOf(const Control& control);

// The control's name in UTF-8: an input's group frame caption; a row
// header's column caption, a space and its row number; a cell's row header
// name, a comma, a space and its column's caption; the caption of anything
// else. For a result cell this is its place, which the front ends give as
// its description: the cell's name is CellReaderName.
std::string ReaderName(const Control& control);

// The group frame whose caption names an input: its parent, or the frame
// beside it that it lies over; nullptr for a control that is no input. A
// front end whose list takes its text as its name (Qt on Linux does) points
// to this frame as the list's label.
const Control* ReaderLabelOf(const Control& control);

// What a reader hears with a cell whose text is an earlier command's.
inline constexpr std::string_view kStaleCellWord = "устарело";

// A result cell's name, UTF-8: its text as shown, and for a stale cell a
// comma, a space and kStaleCellWord after it (kStaleCellWord alone when the
// cell is empty). Flat and table reviews speak names, so the text and its
// staleness belong there rather than in the description.
std::string CellReaderName(std::string_view text, bool stale);

}  // namespace luntram::form

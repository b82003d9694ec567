// What a screen reader hears for each control of the form: the inputs by the
// caption of the group frame around them, the button and the column headers
// by their own caption, a row-number panel as its row, and a result cell by
// its row and its column; and what kind of control it announces. Both follow
// from the control table alone, so every front end speaks the same words and
// only turns the kind into its toolkit's role.
#pragma once

#include <string>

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
// else. A cell's text is not part of its name: the front ends give it as the
// cell's description, which a reader speaks after the name and the role.
std::string ReaderName(const Control& control);

}  // namespace luntram::form

/*
 * Holds the form as one constant table of controls and answers questions about it: the whole
 * table, a control by name, and the order in which Tab visits the inputs. Controls refer to their
 * parents by name, so the tree is found by scanning the table for each parent. TabCycle walks that
 * tree from the form downwards once and keeps the result. The pointers handed out lead into the
 * table itself and stay valid for the whole run.
 */
#include "luntram/form_description.h"

#include <algorithm>
#include <vector>

namespace luntram::form {
namespace {

// Written with a decimal comma, since ComboBox1 is marked shipped_numbers and its items are
// converted to the user's separator when shown. The array's size must match the list: a larger one
// would add empty items at the end.
constexpr std::array<std::string_view, 12> kLots = {"0,01", "0,02", "0,03", "0,05", "0,1", "0,2",
                                                    "0,3",  "0,5",  "1",    "2",    "3",   "5"};
// ComboBox2 is not marked shipped_numbers, so these words are shown exactly as written here.
constexpr std::array<std::string_view, 2> kDirections = {"Buy", "Sell"};
constexpr std::array<std::string_view, 5> kPips = {"50", "100", "150", "200", "250"};

// The header row (Panel1, Panel2, Panel12, Panel3) at top 88; the row-number
// panels Panel4..Panel11 and the cells of rows 1..8 at top 120 + 24 (row - 1),
// the cells of row 1 being Panel13..Panel15 and of row k >= 2 Panel(14 + k),
// Panel(21 + k), Panel(28 + k). The headers sit a pixel off their columns on
// purpose: that is the form's look.
// Columns: name, role, parent, {left, top, width, height}, caption, items,
// tab order, visible at start, shipped numbers, right-to-left caption.
// clang-format off
constexpr std::array<Control, kControlCount> kControls = {{
    {"GroupBox1", Role::GroupFrame, kFormName, {0, 0, 137, 49}, "Позиция входа в рынок", {}, 0, true, false, false},
    {"Edit1", Role::Edit, "GroupBox1", {8, 16, 121, 21}, "1,30000", {}, 0, true, true, false},
    {"GroupBox2", Role::GroupFrame, kFormName, {145, 0, 97, 49}, "Стартовый лот", {}, 1, true, false, true},
    {"ComboBox1", Role::DropDownList, kFormName, {153, 16, 81, 21}, "", kLots, 2, true, true, false},
    {"GroupBox3", Role::GroupFrame, kFormName, {249, 0, 89, 49}, "Направление", {}, 3, true, false, false},
    {"ComboBox2", Role::DropDownList, "GroupBox3", {8, 16, 73, 21}, "", kDirections, 0, true, false, false},
    {"GroupBox4", Role::GroupFrame, kFormName, {345, 0, 81, 49}, "Профит pips", {}, 4, true, false, false},
    {"ComboBox3", Role::DropDownList, "GroupBox4", {8, 16, 65, 21}, "", kPips, 0, true, true, false},
    {"Button1", Role::Button, kFormName, {1, 56, 425, 25}, "Рассчитать", {}, 5, true, false, false},
    {"Panel1", Role::Panel, kFormName, {1, 88, 65, 25}, "№ Лота", {}, 6, false, false, false},
    {"Panel2", Role::Panel, kFormName, {73, 88, 96, 25}, "Цена открытия", {}, 7, false, false, false},
    {"Panel3", Role::Panel, kFormName, {296, 88, 130, 25}, "Цена Проита", {}, 8, false, false, false},
    {"Panel4", Role::Panel, kFormName, {0, 120, 65, 17}, "1", {}, 9, false, false, false},
    {"Panel5", Role::Panel, kFormName, {0, 144, 65, 17}, "2", {}, 10, false, false, false},
    {"Panel6", Role::Panel, kFormName, {0, 168, 65, 17}, "3", {}, 11, false, false, false},
    {"Panel7", Role::Panel, kFormName, {0, 192, 65, 17}, "4", {}, 12, false, false, false},
    {"Panel8", Role::Panel, kFormName, {0, 216, 65, 17}, "5", {}, 13, false, false, false},
    {"Panel9", Role::Panel, kFormName, {0, 240, 65, 17}, "6", {}, 14, false, false, false},
    {"Panel10", Role::Panel, kFormName, {0, 264, 65, 17}, "7", {}, 15, false, false, false},
    {"Panel11", Role::Panel, kFormName, {0, 288, 65, 17}, "8", {}, 16, false, false, false},
    {"Panel12", Role::Panel, kFormName, {176, 88, 113, 25}, "Колличество лотов", {}, 17, false, false, false},
    {"Panel13", Role::Panel, kFormName, {72, 120, 97, 17}, "", {}, 18, false, false, false},
    {"Panel14", Role::Panel, kFormName, {176, 120, 113, 17}, "", {}, 19, false, false, false},
    {"Panel15", Role::Panel, kFormName, {296, 120, 129, 17}, "", {}, 20, false, false, false},
    {"Panel16", Role::Panel, kFormName, {72, 144, 97, 17}, "", {}, 21, false, false, false},
    {"Panel17", Role::Panel, kFormName, {72, 168, 97, 17}, "", {}, 22, false, false, false},
    {"Panel18", Role::Panel, kFormName, {72, 192, 97, 17}, "", {}, 23, false, false, false},
    {"Panel19", Role::Panel, kFormName, {72, 216, 97, 17}, "", {}, 24, false, false, false},
    {"Panel20", Role::Panel, kFormName, {72, 240, 97, 17}, "", {}, 25, false, false, false},
    {"Panel21", Role::Panel, kFormName, {72, 264, 97, 17}, "", {}, 26, false, false, false},
    {"Panel22", Role::Panel, kFormName, {72, 288, 97, 17}, "", {}, 27, false, false, false},
    {"Panel23", Role::Panel, kFormName, {176, 144, 113, 17}, "", {}, 28, false, false, false},
    {"Panel24", Role::Panel, kFormName, {176, 168, 113, 17}, "", {}, 29, false, false, false},
    {"Panel25", Role::Panel, kFormName, {176, 192, 113, 17}, "", {}, 30, false, false, false},
    {"Panel26", Role::Panel, kFormName, {176, 216, 113, 17}, "", {}, 31, false, false, false},
    {"Panel27", Role::Panel, kFormName, {176, 240, 113, 17}, "", {}, 32, false, false, false},
    {"Panel28", Role::Panel, kFormName, {176, 264, 113, 17}, "", {}, 33, false, false, false},
    {"Panel29", Role::Panel, kFormName, {176, 288, 113, 17}, "", {}, 34, false, false, false},
    {"Panel30", Role::Panel, kFormName, {296, 144, 129, 17}, "", {}, 35, false, false, false},
    {"Panel31", Role::Panel, kFormName, {296, 168, 129, 17}, "", {}, 36, false, false, false},
    {"Panel32", Role::Panel, kFormName, {296, 192, 129, 17}, "", {}, 37, false, false, false},
    {"Panel33", Role::Panel, kFormName, {296, 216, 129, 17}, "", {}, 38, false, false, false},
    {"Panel34", Role::Panel, kFormName, {296, 240, 129, 17}, "", {}, 39, false, false, false},
    {"Panel35", Role::Panel, kFormName, {296, 264, 129, 17}, "", {}, 40, false, false, false},
    {"Panel36", Role::Panel, kFormName, {296, 288, 129, 17}, "", {}, 41, false, false, false},
}};
// clang-format on

std::vector<const Control*> ChildrenInTabOrder(std::string_view parent) {
  // Tab order counts among siblings only: GroupBox1 on the form and Edit1 inside GroupBox1 both
  // have 0. The controls of one parent are therefore gathered first and sorted apart from the
  // rest.
  std::vector<const Control*> children;
  for (const Control& control : kControls) {
    // The address of the table's own element is kept, not of a copy, so it outlives this vector.
    // The loop variable must stay a reference for that.
    if (control.parent == parent) children.push_back(&control);
  }
  // A stable sort leaves siblings with equal tab order in the order of the table, so the result
  // does not depend on the library's sort.
  std::stable_sort(children.begin(), children.end(),
                   [](const Control* a, const Control* b) { return a->tab_order < b->tab_order; });
  return children;
}

// Walks the tree depth first, a control before its children. From the form it visits GroupBox1,
// Edit1, GroupBox2, ComboBox1, GroupBox3, ComboBox2, GroupBox4, ComboBox3, Button1 and then the
// panels. Names must be unique and none may equal the form's, or a control could turn up among its
// own descendants and the recursion would not end.
void AppendTabStops(std::string_view parent, std::vector<const Control*>& cycle) {
  for (const Control* child : ChildrenInTabOrder(parent)) {
    if (TakesTabFocus(child->role)) cycle.push_back(child);
    // Descends whether or not the child itself takes focus, because a group frame's inputs are
    // reached through it: Edit1 has no other path from the form. A control without children yields
    // an empty list and ends the branch.
    AppendTabStops(child->name, cycle);
  }
}

}  // namespace

std::span<const Control, kControlCount> Controls() noexcept { return kControls; }

// The match is exact, letter case included. The result is null when no row has the name, as for
// the form itself, which the table mentions as a parent but does not list; callers that look up a
// parent must expect that.
const Control* FindControl(std::string_view name) noexcept {
  const auto found = std::find_if(kControls.begin(), kControls.end(),
                                  [name](const Control& control) { return control.name == name; });
  return found != kControls.end() ? &*found : nullptr;
}

std::span<const Control* const> TabCycle() noexcept {
  // Built at the first call and kept, since the returned span does not own the pointers it views;
  // a local vector would leave it dangling. Initialization of a function's static is thread-safe,
  // and the table is constant, so the cycle never needs rebuilding. Visibility plays no part in
  // it.
  static const std::vector<const Control*> cycle = [] {
    std::vector<const Control*> tab_stops;
    AppendTabStops(kFormName, tab_stops);
    return tab_stops;
  }();
  return cycle;
}

}  // namespace luntram::form

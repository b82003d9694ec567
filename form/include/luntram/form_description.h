// The main form as a table: its own settings and its 45 controls, each with
// its role, parent, bounds, caption, items, tab order and visibility at start.
// Both window front ends build or check their form against this one table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace luntram::form {

// What a control is, whatever the toolkit calls it.
enum class Role {
  GroupFrame,    // etched frame with a caption over its top line
  Edit,          // single-line edit box, free text, no length limit
  DropDownList,  // closed list whose text is one of its items
  Button,        // push button, neither default nor cancel
  Panel,         // one-pixel raised bevel, caption centred and clipped
};

// Pixels at 96 pixels per inch, in the parent's coordinates.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const noexcept { return left + width; }
  constexpr int Bottom() const noexcept { return top + height; }
  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

struct Control {
  std::string_view name;
  Role role;
  // kFormName for a direct child of the form.
  std::string_view parent;
  Bounds bounds;
  // UTF-8: a frame's, button's or panel's caption, the edit box's text; empty
  // for the lists, which start with no item chosen.
  std::string_view caption;
  std::span<const std::string_view> items;
  // Counted among the children of the same parent.
  int tab_order;
  bool visible;
  // The caption and items are numbers written with a decimal comma; a front
  // end shows them with the user's decimal separator.
  bool shipped_numbers;
  // The caption reads right to left on systems with right-to-left support.
  bool right_to_left_reading;
};

inline constexpr std::string_view kFormName = "Form1";
inline constexpr std::string_view kFormCaption = "Лунтрам";
// Design position; the first showing centres the window instead.
inline constexpr int kFormLeft = 399;
inline constexpr int kFormTop = 118;
// The design client size, equal to the size with the whole table shown.
inline constexpr int kClientWidth = 426;
inline constexpr int kClientHeight = 305;
// The display for which every bound holds.
inline constexpr int kPixelsPerInch = 96;

// The form's font; every control takes it from the form, there is no other.
struct Font {
  // The face every Windows system has.
  std::string_view face;
  // A free face of the same proportions that a front end carries built in
  // where the face may be missing, so that every caption still fits.
  std::string_view carried_face;
  // The characters' height in pixels at kPixelsPerInch, internal leading
  // excluded (the em height); a front end scales it with the display.
  int pixel_height;
  // On the 100 (thin) to 900 (black) scale of both Windows and OpenType.
  int weight;
  bool italic;
  bool underline;
  bool strike_out;
};
inline constexpr int kNormalWeight = 400;
// 8 points at 96 pixels per inch, no style.
inline constexpr Font kFormFont = {
    "MS Sans Serif", "Liberation Sans", 11, kNormalWeight, false, false, false};
// The height of a line of text in that font, for which every bound holds.
inline constexpr int kTextHeight = 13;
// A list's item height and how many items its open list shows at once.
inline constexpr int kListItemHeight = 13;
inline constexpr int kDropDownCount = 8;

inline constexpr std::size_t kControlCount = 45;

// In the order of the description, which is also the creation order.
std::span<const Control, kControlCount> Controls() noexcept;

// The control named `name`, or nothing.
const Control* FindControl(std::string_view name) noexcept;

// The controls that take the focus by Tab (edit box, lists, button), in the
// order Tab visits them: the form's children by tab order, each group
// frame's children in its place.
std::span<const Control* const> TabCycle() noexcept;

// The bottom-right corner of the form's visible direct children; the
// window's client size with exactly these shown. `visible(control)` says
// whether a control is shown now.
template <class IsVisible>
std::optional<Bounds> VisibleExtent(IsVisible&& visible) {
  std::optional<Bounds> extent;
  for (const Control& control : Controls()) {
    if (control.parent != kFormName || !visible(control)) continue;
    const Bounds& b = control.bounds;
    if (!extent) {
      extent = b;
      continue;
    }
    const int left = b.left < extent->left ? b.left : extent->left;
    const int top = b.top < extent->top ? b.top : extent->top;
    const int right = b.Right() > extent->Right() ? b.Right() : extent->Right();
    const int bottom = b.Bottom() > extent->Bottom() ? b.Bottom() : extent->Bottom();
    extent = Bounds{left, top, right - left, bottom - top};
  }
  return extent;
}

// Whether the role takes the focus by Tab.
constexpr bool TakesTabFocus(Role role) noexcept {
  return role == Role::Edit || role == Role::DropDownList || role == Role::Button;
}

}  // namespace luntram::form

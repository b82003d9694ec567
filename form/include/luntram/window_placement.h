// Where the window goes at its first showing: centred on the desktop.
#pragma once

namespace luntram::form {

struct Position {
  int left = 0;
  int top = 0;
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

// Top-left of a window of the given outer size centred on a desktop of the
// given size, measured from the screen origin; a window larger than the
// desktop goes to its edge, never beyond.
constexpr Position DesktopCentre(int desktop_width, int desktop_height, int window_width,
                                 int window_height) noexcept {
  const int left = (desktop_width - window_width) / 2;
  const int top = (desktop_height - window_height) / 2;
  return {left > 0 ? left : 0, top > 0 ? top : 0};
}

}  // namespace luntram::form

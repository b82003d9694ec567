/*
 * Registers a window class from a short WindowClass description, filling in what the program's
 * classes share, and does nothing when the name is already known.
 */
#include "window_class.h"

#include <system_error>

namespace luntram::win {

void RegisterClassOnce(HINSTANCE instance, const WindowClass& window_class) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // The match is by instance and name alone: a class already registered keeps its procedure, style
  // and background, even if `window_class` now differs.
  if (GetClassInfoExW(instance, window_class.name, &existing)) return;
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  registered.style = window_class.style;
  registered.lpfnWndProc = window_class.procedure;
  registered.cbWndExtra = window_class.extra_bytes;
  registered.hInstance = instance;
  registered.hIcon = window_class.icon;
  registered.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  registered.hbrBackground = window_class.background;
  registered.lpszClassName = window_class.name;
  if (RegisterClassExW(&registered) == 0)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "RegisterClassExW");
}

}  // namespace luntram::win

// Per-monitor DPI through the functions of Windows 10 1607 and later, looked
// up at run time so that the program still starts, unscaled, on older systems.
#pragma once

#include <windows.h>

namespace luntram::win {

inline constexpr UINT kDesignDpi = 96;

// Asks for per-monitor (v2) awareness unless the manifest already set one.
void EnablePerMonitorDpiAwareness() noexcept;

// The DPI of the monitor the window is on; the system DPI where the system
// cannot say per window.
UINT WindowDpi(HWND window) noexcept;

// A design length (pixels at 96 DPI) at `dpi`, rounded.
inline int Scale(int length, UINT dpi) noexcept {
  return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// The window size around a client area of `width` x `height` at `dpi`.
SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD ex_style, UINT dpi) noexcept;

}  // namespace luntram::win

/*
 * Looks up the newer DPI functions in user32 at run time and falls back to older ones where they
 * are missing or fail. Each public function keeps its looked-up pointer in a local static, so the
 * search runs once and a null result is remembered too.
 */
#include "dpi.h"

namespace luntram::win {
namespace {

using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

template <class Function>
Function User32Function(const char* name) noexcept {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Null means that this system lacks the function, so each caller must test the pointer before
  // calling through it.
  return user32 != nullptr
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
             : nullptr;
}

UINT SystemDpi() noexcept {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

void EnablePerMonitorDpiAwareness() noexcept {
  static const auto set_context =
      User32Function<SetProcessDpiAwarenessContextFn>("SetProcessDpiAwarenessContext");
  // Fails harmlessly when the manifest has set the awareness already.
  if (set_context == nullptr || !set_context(kPerMonitorAwareV2)) SetProcessDPIAware();
}

UINT WindowDpi(HWND window) noexcept {
  static const auto for_window = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (for_window != nullptr && window != nullptr) {
    // Zero is the function's answer for an invalid window; the system DPI then serves.
    if (const UINT dpi = for_window(window); dpi != 0) return dpi;
  }
  return SystemDpi();
}

SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD ex_style, UINT dpi) noexcept {
  static const auto adjust = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, width, height};
  if (adjust == nullptr || !adjust(&rect, style, FALSE, ex_style, dpi))
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  // The adjusted rectangle starts at negative coordinates, so its right and bottom alone are too
  // small. With borders of 8 and a caption of 31, 800 x 600 becomes {-8, -31, 808, 608}, hence 816
  // x 639.
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace luntram::win

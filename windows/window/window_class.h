// The window classes of this program, and the procedure that ties each
// window of a class to the object it belongs to.
#pragma once

#include <windows.h>

#include "luntram/handler_border.h"

namespace luntram::win {

// What sets one of the program's window classes apart; every one has the
// arrow cursor.
struct WindowClass {
  const wchar_t* name;
  WNDPROC procedure;
  UINT style = 0;
  int extra_bytes = 0;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
};

// Registers the class unless the module has it already (a second form or
// application object takes the first one's). Throws std::system_error when
// Windows refuses it.
void RegisterClassOnce(HINSTANCE instance, const WindowClass& window_class);

// The procedure of a class whose each window belongs to one Owner, given as
// CreateWindowExW's parameter: the owner learns its window at WM_NCCREATE
// and loses it at WM_NCDESTROY (Owner::Attach), and every message between
// goes to Owner::HandleMessage within the handler border.
template <class Owner>
LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    owner->Attach(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->Attach(nullptr);
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return RunHandler([&] { return owner->HandleMessage(message, wparam, lparam); }, LRESULT{0});
}

}  // namespace luntram::win

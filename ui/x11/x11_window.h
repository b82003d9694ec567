// What an X11 window manager reads from a window, where Qt's own is not what
// the program means. Qt never leaves a title empty (it puts the program
// file's name there), gives the icon name only as _NET_WM_ICON_NAME (window
// managers and pagers of the older conventions read WM_ICON_NAME), and asks
// for resize handles on any framed window. Off X11 these do nothing.
#pragma once

#include <QString>

class QWidget;

namespace luntram::ui {

// WM_NAME and _NET_WM_NAME of the window's native window, created if needed.
void SetX11WindowTitle(QWidget& window, const QString& title);

// WM_ICON_NAME and _NET_WM_ICON_NAME of the window's native window, if it
// has one.
void SetX11IconName(QWidget& window, const QString& icon_name);

// _MOTIF_WM_HINTS of a fixed dialog frame: border and title bar with a
// close button; no resize handles, no window-menu button, no minimise or
// maximise. For a window whose native window exists, before it is mapped.
void SetX11FixedDialogFrame(QWidget& window);

}  // namespace luntram::ui

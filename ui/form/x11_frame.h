// The frame that the window asks of an X11 window manager.
#pragma once

class QWindow;

namespace luntram::ui {

// Asks for a fixed dialog frame: border and title bar with a close button;
// no resize handles, no window-menu button, no minimise or maximise. Qt's
// own Motif hints always offer resizing, which window managers answer with
// resize handles and maximise buttons although the size is fixed. Call after
// the native window exists and before it is mapped; does nothing on other
// platforms.
void RequestFixedDialogFrame(const QWindow& window);

}  // namespace luntram::ui

#include "auto_select.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "entry_window.h"

namespace luntram::ui {

AutoSelect::AutoSelect(QLineEdit* edit) : QObject(edit), edit_(edit) {
  edit_->installEventFilter(this);
}

bool AutoSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
    // A click places the caret itself; closing a context menu returns the
    // focus without the user having moved it.
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
      if (EntryWindow* window = EntryWindow::Of(*edit_))
        window->SelectAll();
      else
        edit_->selectAll();
    }
  }
  return false;
}

}  // namespace luntram::ui

#include "table_copy.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace luntram::ui {

CopyOnlySelection::CopyOnlySelection(QLineEdit* edit) : QObject(edit), edit_(edit) {
  edit_->installEventFilter(this);
}

bool CopyOnlySelection::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || event->type() != QEvent::ShortcutOverride) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  if (!key.matches(QKeySequence::Copy) || edit_->hasSelectedText()) return false;
  // Not accepted, the override leaves the key to the shortcuts.
  key.ignore();
  return true;
}

}  // namespace luntram::ui

#include "edit_history.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace luntram::ui {

BoundedEditHistory::BoundedEditHistory(QLineEdit* edit) : QObject(edit), edit_(edit) {
  Q_ASSERT(edit != nullptr);
  length_before_ = edit_->text().size();
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, &BoundedEditHistory::CountEdit);
}

// Every edit of the user arrives at the box as an event (a key, a drop, a
// middle click, an input method's text) or follows one (a context menu's
// paste), so the state at the box's last event is the state the edit met.
bool BoundedEditHistory::eventFilter(QObject* watched, QEvent*) {
  if (watched != edit_) return false;
  length_before_ = edit_->text().size();
  selection_before_ = edit_->selectionLength();
  return false;
}

// An edit replaces the selection, or deletes next to the caret, and inserts:
// removed and inserted characters follow from the lengths before and after.
void BoundedEditHistory::CountEdit(const QString& text) {
  const qsizetype removed =
      selection_before_ > 0 ? selection_before_ : qMax<qsizetype>(0, length_before_ - text.size());
  const qsizetype inserted = text.size() - length_before_ + removed;
  moved_ += removed + qMax<qsizetype>(0, inserted);
  length_before_ = text.size();
  selection_before_ = 0;
  if (moved_ > kEditHistoryBound) DropHistory();
}

// Setting the text anew is the line edit's one way to forget its history; the
// same text sets off no change signal, and what setting moves is put back.
void BoundedEditHistory::DropHistory() {
  moved_ = 0;
  const int cursor = edit_->cursorPosition();
  const int selection_start = edit_->selectionStart();
  const int selection_length = edit_->selectionLength();
  const bool modified = edit_->isModified();
  {
    const QSignalBlocker quiet(edit_);
    edit_->setText(edit_->text());
  }
  if (selection_length > 0 && cursor == selection_start)
    edit_->setSelection(selection_start + selection_length, -selection_length);
  else if (selection_length > 0)
    edit_->setSelection(selection_start, selection_length);
  else
    edit_->setCursorPosition(cursor);
  edit_->setModified(modified);
}

}  // namespace luntram::ui

#include "entry_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <algorithm>

namespace luntram::ui {

namespace {

// The caret this close to an edge of the shown part, with text hidden
// beyond it, brings the text around it in.
constexpr qsizetype kEdgeRoom = kShownEntry / 4;

// `at` moved back off the second half of a surrogate pair in `text`.
qsizetype CharacterStart(const QString& text, qsizetype at) {
  return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

}  // namespace

EntryWindow::EntryWindow(QLineEdit* edit) : QObject(edit), edit_(edit) {
  Q_ASSERT(edit != nullptr);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, &EntryWindow::TextEdited);
  connect(edit_, &QLineEdit::textChanged, this, &EntryWindow::TextChanged);
  connect(edit_, &QLineEdit::cursorPositionChanged, this, &EntryWindow::CursorMoved);
  connect(edit_, &QLineEdit::selectionChanged, this, &EntryWindow::CursorMoved);
  CursorMoved();
}

EntryWindow* EntryWindow::Of(const QLineEdit& edit) {
  return edit.findChild<EntryWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

QString EntryWindow::Text() const {
  if (head_.isEmpty() && tail_.isEmpty()) return edit_->text();
  return head_ + edit_->text() + tail_;
}

qsizetype EntryWindow::CursorPosition() const { return head_.size() + edit_->cursorPosition(); }

qsizetype EntryWindow::Anchor() const {
  if (!edit_->hasSelectedText()) return CursorPosition();
  const qsizetype cursor = edit_->cursorPosition();
  const qsizetype local =
      cursor == edit_->selectionStart() ? edit_->selectionEnd() : edit_->selectionStart();
  const qsizetype shown = edit_->text().size();
  if (outside_anchor_ >= 0 && outside_anchor_ < head_.size() && local == 0) return outside_anchor_;
  if (outside_anchor_ > head_.size() + shown && local == shown) return outside_anchor_;
  return head_.size() + local;
}

QString EntryWindow::SelectedText() const {
  const qsizetype cursor = CursorPosition();
  const qsizetype anchor = Anchor();
  return Text().mid(std::min(cursor, anchor), std::abs(cursor - anchor));
}

void EntryWindow::SetText(const QString& text, qsizetype cursor, qsizetype anchor, bool modified) {
  Q_ASSERT(cursor >= 0 && cursor <= text.size() && anchor >= 0 && anchor <= text.size());
  showing_ = true;
  qsizetype start = 0;
  qsizetype end = text.size();
  if (text.size() > kLongEntry) {
    start = CharacterStart(
        text, std::clamp(cursor - kShownEntry / 2, qsizetype(0), text.size() - kShownEntry));
    end = CharacterStart(text, std::min(start + kShownEntry, text.size()));
  }
  head_ = text.left(start);
  tail_ = text.mid(end);
  edit_->setText(text.mid(start, end - start));
  const qsizetype local_cursor = std::clamp(cursor - start, qsizetype(0), end - start);
  const qsizetype local_anchor = std::clamp(anchor - start, qsizetype(0), end - start);
  if (local_anchor != local_cursor)
    edit_->setSelection(int(local_anchor), int(local_cursor - local_anchor));
  else
    edit_->setCursorPosition(int(local_cursor));
  outside_anchor_ = anchor < start || anchor > end ? anchor : -1;
  edit_->setModified(modified);
  showing_ = false;
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  // Every edit of the user arrives at the box as an event or follows one (a
  // context menu's action), so the selection at the box's last event is the
  // one the edit replaces.
  cursor_before_ = CursorPosition();
  anchor_before_ = Anchor();
  shown_before_ = edit_->text().size();
  switch (event->type()) {
    case QEvent::KeyPress:
      return HandleKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonRelease:
      CursorMoved();
      return false;
    default:
      return false;
  }
}

// The keys whose reach goes beyond the shown part, done on the whole text.
bool EntryWindow::HandleKey(const QKeyEvent& key) {
  const bool in_part = head_.isEmpty() && tail_.isEmpty();
  const qsizetype length = head_.size() + edit_->text().size() + tail_.size();
  const qsizetype from = std::min(cursor_before_, anchor_before_);
  const qsizetype to = std::max(cursor_before_, anchor_before_);
  if (key.matches(QKeySequence::Paste) && !edit_->isReadOnly()) {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (in_part && length - (to - from) + pasted.size() <= kLongEntry) return false;
    Replace(from, to, pasted);
    return true;
  }
  if (in_part) return false;
  if (key.matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (key.matches(QKeySequence::MoveToStartOfLine) ||
             key.matches(QKeySequence::MoveToStartOfDocument)) {
    SetText(Text(), 0, 0, edit_->isModified());
  } else if (key.matches(QKeySequence::MoveToEndOfLine) ||
             key.matches(QKeySequence::MoveToEndOfDocument)) {
    SetText(Text(), length, length, edit_->isModified());
  } else if (key.matches(QKeySequence::SelectStartOfLine) ||
             key.matches(QKeySequence::SelectStartOfDocument)) {
    SetText(Text(), 0, anchor_before_, edit_->isModified());
  } else if (key.matches(QKeySequence::SelectEndOfLine) ||
             key.matches(QKeySequence::SelectEndOfDocument)) {
    SetText(Text(), length, anchor_before_, edit_->isModified());
  } else if ((key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut)) &&
             outside_anchor_ >= 0 && edit_->echoMode() == QLineEdit::Normal) {
    QGuiApplication::clipboard()->setText(SelectedText());
    if (key.matches(QKeySequence::Cut) && !edit_->isReadOnly()) Replace(from, to, {});
  } else {
    return false;
  }
  return true;
}

// An edit of the whole text: [from, to) replaced by `text`, the caret after
// it, as a paste leaves it.
void EntryWindow::Replace(qsizetype from, qsizetype to, const QString& text) {
  QString whole = Text();
  whole.replace(from, to - from, text);
  // Set anew, the text has no undo history: a megabyte's would take tens.
  SetText(whole, from + text.size(), from + text.size(), true);
}

void EntryWindow::SelectAll() {
  const QString whole = Text();
  SetText(whole, whole.size(), 0, edit_->isModified());
}

// The edit replaced the selection's shown part; the parts of it that lay
// hidden go as well.
void EntryWindow::TextEdited() {
  if (showing_) return;
  edited_ = true;
  const qsizetype start = head_.size();
  const qsizetype end = start + shown_before_;
  const qsizetype from = std::min(cursor_before_, anchor_before_);
  const qsizetype to = std::max(cursor_before_, anchor_before_);
  if (to > end) tail_.remove(0, to - end);
  if (from < start) head_.truncate(from);
  outside_anchor_ = -1;
}

// A text set by the program is the whole text.
void EntryWindow::TextChanged() {
  if (showing_) return;
  if (!edited_) {
    head_.clear();
    tail_.clear();
    outside_anchor_ = -1;
  }
  edited_ = false;
  CursorMoved();
}

// Brings the text around the caret in once the caret nears a hidden part,
// or once the shown part has grown long; not while a button is held, which
// would end a drag. Later, outside the edit's own handling of the event.
void EntryWindow::CursorMoved() {
  if (showing_) return;
  if (!edit_->hasSelectedText()) outside_anchor_ = -1;
  const qsizetype shown = edit_->text().size();
  const qsizetype length = head_.size() + shown + tail_.size();
  const qsizetype cursor = edit_->cursorPosition();
  const bool in_part = head_.isEmpty() && tail_.isEmpty();
  const bool due = length > kLongEntry ? in_part || shown > 2 * kShownEntry ||
                                             (!head_.isEmpty() && cursor < kEdgeRoom) ||
                                             (!tail_.isEmpty() && cursor > shown - kEdgeRoom)
                                       : !in_part;
  if (!due || reshow_queued_ || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  reshow_queued_ = true;
  QMetaObject::invokeMethod(this, &EntryWindow::Reshow, Qt::QueuedConnection);
}

void EntryWindow::Reshow() {
  reshow_queued_ = false;
  SetText(Text(), CursorPosition(), Anchor(), edit_->isModified());
}

QString EntryText(const QLineEdit& edit) {
  const EntryWindow* window = EntryWindow::Of(edit);
  return window ? window->Text() : edit.text();
}

}  // namespace luntram::ui

// Keeps what the edit box lays out short, whatever the length of its text.
// The line edit lays out and shapes its whole text at every change and again
// at every paint (each caret blink): a megabyte in the entry keeps the idle
// window busy and stalls it for a good part of a second on each key, for
// seconds with control characters, whose glyphs are looked for in every font.
// A long text is therefore held here, and the line edit is given only a part
// of it around the caret (the shown part); the caret's moves near an edge of
// that part bring the next part in. Edits inside the shown part go to the
// line edit as usual; the keys that reach beyond it (Home, End, their
// selecting forms, select all, copy, cut and paste of a selection that
// extends beyond it) are done here on the whole text. A short text is the
// line edit's alone, untouched.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QKeyEvent;
class QLineEdit;

namespace luntram::ui {

// Texts longer than this are shown in part.
inline constexpr qsizetype kLongEntry = 4096;
// The length of the shown part of a long text.
inline constexpr qsizetype kShownEntry = 2048;

class EntryWindow : public QObject {
  Q_OBJECT

 public:
  // Watches `edit` and lives as its child; its text is taken as it is.
  explicit EntryWindow(QLineEdit* edit);

  // The whole text of the entry.
  QString Text() const;
  // The caret in the whole text.
  qsizetype CursorPosition() const;
  // The selected part of the whole text; empty without a selection.
  QString SelectedText() const;
  // Puts `text` in as a whole, the caret at `cursor` and the selection's
  // other end at `anchor` (both in 0 .. text's length), modified or not.
  void SetText(const QString& text, qsizetype cursor, qsizetype anchor, bool modified);
  // Selects the whole text, the caret at its end.
  void SelectAll();

  // The window that watches `edit`, or null.
  static EntryWindow* Of(const QLineEdit& edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qsizetype Anchor() const;
  bool HandleKey(const QKeyEvent& key);
  void Replace(qsizetype from, qsizetype to, const QString& text);
  void TextChanged();
  void TextEdited();
  void CursorMoved();
  void Reshow();

  QLineEdit* edit_;
  // The hidden text before and after the shown part.
  QString head_;
  QString tail_;
  // The selection's other end in the whole text, where it lies beyond the
  // shown part (the edit's own anchor then lies at that edge); else -1.
  qsizetype outside_anchor_ = -1;
  // The caret and the selection's other end in the whole text, and the
  // shown part's length, before the event that the box handles now: what
  // an edit then replaces.
  qsizetype cursor_before_ = 0;
  qsizetype anchor_before_ = 0;
  qsizetype shown_before_ = 0;
  // Set while this sets the box's text; an edit of the user's until its
  // change of the text has been taken.
  bool showing_ = false;
  bool edited_ = false;
  bool reshow_queued_ = false;
};

// The whole text of `edit`, shown in part or not.
QString EntryText(const QLineEdit& edit);

}  // namespace luntram::ui

// Keeps the undo history of an edit box bounded. The line edit records every
// character that an edit inserts or removes as one undo step of about 20
// bytes, and keeps them all until its text is set anew: a paste of a million
// characters over a million others costs some 40 MB, and each further one as
// much again. Once the edits since the history was last dropped have moved
// more than a bound of characters, the history is dropped; the text, caret,
// selection and modified flag stay as they are. The text itself has no limit;
// a long paste never reaches the line edit's history (entry_window.h).
#pragma once

#include <QObject>
#include <QtGlobal>

class QLineEdit;

namespace luntram::ui {

// Characters inserted and removed by edits, counted over the edits since the
// history was last dropped, beyond which it is dropped. Typing keeps its
// undo steps far below it; a long paste passes it at once.
inline constexpr qsizetype kEditHistoryBound = 64 * 1024;

class BoundedEditHistory : public QObject {
 public:
  // Watches `edit` and lives as its child.
  explicit BoundedEditHistory(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CountEdit(const QString& text);
  void DropHistory();

  QLineEdit* edit_;
  // The text's length and selection before the event that edits it.
  qsizetype length_before_ = 0;
  qsizetype selection_before_ = 0;
  qsizetype moved_ = 0;
};

}  // namespace luntram::ui

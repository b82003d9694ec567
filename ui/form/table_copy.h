// Copying the result table: its texts as tab-separated lines that a
// spreadsheet pastes as a table, and the copy key of the edit box.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace luntram::ui {

// One line per row, each ended by a newline, cells separated by tabs. A cell
// that holds a tab, a line break or a double quote is put in double quotes
// with its quotes doubled, so that it stays one cell.
QString TabSeparated(const QList<QStringList>& rows);

// The edit box claims the copy key only while it has selected text; with
// nothing selected the key reaches the window's own copy command.
class CopyOnlySelection : public QObject {
 public:
  // Watches `edit` and lives as its child.
  explicit CopyOnlySelection(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
};

}  // namespace luntram::ui

#include "table_copy.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace luntram::ui {
namespace {

QString Cell(const QString& text) {
  const bool quoted =
      text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r') || text.contains(u'"');
  if (!quoted) return text;
  QString cell = text;
  cell.replace(u'"', QStringLiteral("\"\""));
  return u'"' + cell + u'"';
}

}  // namespace

QString TabSeparated(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    for (qsizetype column = 0; column < row.size(); ++column) {
      if (column > 0) text += u'\t';
      text += Cell(row[column]);
    }
    text += u'\n';
  }
  return text;
}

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

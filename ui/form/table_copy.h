// The copy key of the edit box, beside the window's copy of the table.
#pragma once

#include <QObject>

class QLineEdit;

namespace luntram::ui {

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

// An edit box that selects its whole text when the focus arrives by the
// keyboard or by window activation, and leaves a mouse click's caret alone.
#pragma once

#include <QObject>

class QLineEdit;

namespace luntram::ui {

class AutoSelect : public QObject {
 public:
  // Watches `edit` and lives as its child.
  explicit AutoSelect(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
};

}  // namespace luntram::ui

// Shared set-up of the form tests: the number format, list choices, what a
// control shows, and a failure sink that records instead of showing a box.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "Unit1.h"
#include "luntram/extended.h"
#include "luntram/handler_border.h"
#include "luntram/separators.h"
#include "panel.h"

namespace luntram::test {

// Comma decimals and no-break-space grouping, as the cell texts assume.
inline void UseCommaSeparators() {
  InitFloatingPoint();
  SetRegionalSeparators({*Separator::FromUtf8(","), *Separator::FromUtf8("\u00A0")});
}

// Chooses the item `text`; the empty text chooses none.
inline void Choose(QComboBox* list, const QString& text) {
  list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The command by the button on the entry's text and the three lists'
// choices.
inline void RunCommand(TForm1& form, const QString& entry, const QString& lot,
                       const QString& direction, const QString& pips) {
  form.Edit1->setText(entry);
  Choose(form.ComboBox1, lot);
  Choose(form.ComboBox2, direction);
  Choose(form.ComboBox3, pips);
  form.Button1->click();
}

// The text a control shows: a group's title, an edit's or a button's text,
// a list's chosen item, a panel's caption.
inline QString CaptionOf(const QWidget& control) {
  if (auto* group = qobject_cast<const QGroupBox*>(&control)) return group->title();
  if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (auto* button = qobject_cast<const QPushButton*>(&control)) return button->text();
  if (auto* list = qobject_cast<const QComboBox*>(&control)) return list->currentText();
  if (auto* panel = qobject_cast<const TPanel*>(&control)) return panel->caption();
  return {};
}

// A list's items in order; none for any other control.
inline QStringList ItemsOf(const QWidget& control) {
  QStringList items;
  if (auto* list = qobject_cast<const QComboBox*>(&control)) {
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  }
  return items;
}

class FailureRecorder {
 public:
  FailureRecorder()
      : previous_(SetFailureSink([this](std::exception_ptr f) { failures.push_back(f); })) {}
  ~FailureRecorder() { SetFailureSink(std::move(previous_)); }
  FailureRecorder(const FailureRecorder&) = delete;
  FailureRecorder& operator=(const FailureRecorder&) = delete;

  std::vector<std::exception_ptr> failures;

 private:
  FailureSink previous_;
};

}  // namespace luntram::test

// Shared set-up of the form tests: the number format, list choices and a
// failure sink that records instead of showing a box.
#pragma once

#include <QComboBox>
#include <QString>
#include <exception>
#include <vector>

#include "luntram/handler_border.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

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

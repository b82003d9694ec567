// Prefix search of a closed drop-down list: typed characters choose the first
// item that begins with them, letter case ignored. Keys that follow each
// other closely extend one search text; a pause starts a new one.
#pragma once

#include <QObject>
#include <QString>
#include <utility>

#include "luntram/search_text.h"

class QComboBox;

namespace luntram::ui {

using luntram::form::kSearchPause;
using luntram::form::SearchClock;

class PrefixSearch : public QObject {
 public:
  // Watches `list` and lives as its child.
  PrefixSearch(QComboBox* list, SearchClock clock);

  void SetClock(SearchClock clock) { clock_ = std::move(clock); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Type(const QString& text);

  QComboBox* list_;
  SearchClock clock_;
  luntram::form::SearchText search_;
};

}  // namespace luntram::ui

#include "prefix_search.h"

#include <QComboBox>
#include <QKeyEvent>

namespace luntram::ui {
namespace {

// Keys that type a character into the search; chords and control keys keep
// their usual meaning in the list.
bool TypesCharacter(const QKeyEvent& key) {
  constexpr auto kChordModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (key.modifiers() & kChordModifiers) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.front().isPrint();
}

}  // namespace

PrefixSearch::PrefixSearch(QComboBox* list, SearchClock clock)
    : QObject(list), list_(list), clock_(std::move(clock)) {
  list_->installEventFilter(this);
}

bool PrefixSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_ || event->type() != QEvent::KeyPress || list_->isEditable()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (!TypesCharacter(key)) return false;
  Type(key.text());
  return true;
}

void PrefixSearch::Type(const QString& text) {
  const std::u16string& search =
      search_.Type(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       std::size_t(text.size())),
                   clock_());
  // MatchStartsWith without MatchCaseSensitive compares case-insensitively.
  const int item = list_->findText(QString::fromStdU16String(search), Qt::MatchStartsWith);
  if (item >= 0) list_->setCurrentIndex(item);
}

}  // namespace luntram::ui

#include "luntram/announcements.h"

#include <cassert>

#include "luntram/ladder_command.h"

namespace luntram::form {

std::string CommandAnnouncement(bool wrote_ladder) {
  if (!wrote_ladder) return "Направление не выбрано: ничего не рассчитано";
  return LevelsComputedText(kLevels);
}

std::string LevelsComputedText(int levels) {
  assert(levels >= 1);
  // Russian counts take the nominative singular after 1 (but not 11), the
  // genitive singular after 2 to 4 (but not 12 to 14) and the genitive
  // plural after the rest.
  const int last_two = levels % 100;
  const int last = levels % 10;
  std::string_view noun = "уровней";
  if (last == 1 && last_two != 11) {
    noun = "уровень";
  } else if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) {
    noun = "уровня";
  }
  std::string text = "Рассчитано: ";
  text.append(std::to_string(levels)).append(" ").append(noun);
  return text;
}

}  // namespace luntram::form

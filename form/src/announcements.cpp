#include "luntram/announcements.h"

#include "luntram/ladder_command.h"

namespace luntram::form {
namespace {

// The Russian plural that follows a count: "уровней" after 5 to 20 and after
// any count ending in 0 or 5 to 9.
constexpr bool TakesGenitivePlural(int count) {
  const int last_two = count % 100;
  const int last = count % 10;
  return (last_two >= 11 && last_two <= 14) || last == 0 || last >= 5;
}
static_assert(TakesGenitivePlural(kLevels), "the announcement's word fits this number of levels");

}  // namespace

std::string CommandAnnouncement(bool wrote_ladder) {
  if (!wrote_ladder) return "Направление не выбрано: ничего не рассчитано";
  return "Рассчитано: " + std::to_string(kLevels) + " уровней";
}

}  // namespace luntram::form

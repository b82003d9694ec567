// What a reader is told, without the user moving, once a command of the
// window has done its work: every front end says the same words, each
// through its own reader interface. A failure says nothing here; its error
// box speaks for it.
//
//   CommandAnnouncement(true)   -> "Рассчитано: 8 уровней"
//   CommandAnnouncement(false)  -> "Направление не выбрано: ничего не рассчитано"
//   LevelsComputedText(1)       -> "Рассчитано: 1 уровень"
//   LevelsComputedText(22)      -> "Рассчитано: 22 уровня"
#pragma once

#include <string>
#include <string_view>

namespace luntram::form {

// After the ladder command completed: how many levels it worked out, or,
// when no direction was chosen and it computed nothing, that this is why.
// Allocates; does not throw but std::bad_alloc.
std::string CommandAnnouncement(bool wrote_ladder);

// "Рассчитано: " and the count of levels with the noun in the Russian form
// the number takes. levels >= 1. Allocates; does not throw but std::bad_alloc.
std::string LevelsComputedText(int levels);

// After the table went to the clipboard.
inline constexpr std::string_view kTableCopiedAnnouncement = "Таблица скопирована";

}  // namespace luntram::form

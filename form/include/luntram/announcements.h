// What a reader is told, without the user moving, once a command of the
// window has done its work: every front end says the same words, each
// through its own reader interface. A failure says nothing here; its error
// box speaks for it.
#pragma once

#include <string>
#include <string_view>

namespace luntram::form {

// After the ladder command completed: how many levels it worked out, or,
// when no direction was chosen and it computed nothing, that this is why.
std::string CommandAnnouncement(bool wrote_ladder);

// After the table went to the clipboard.
inline constexpr std::string_view kTableCopiedAnnouncement = "Таблица скопирована";

}  // namespace luntram::form

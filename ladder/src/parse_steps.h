// The parse without its floating-point scope, for the ladder command, which
// loads the program's control word once for all its reads.
#pragma once

#include <string_view>

#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram::detail {

// ParseExtended for a caller under the program's control word: the flags of
// an accepted text's arithmetic (inexact) stay, as the command's own
// arithmetic leaves its flags; a rejected text clears them.
Extended ParseUnderProgramWord(std::string_view text, Separator decimal);

}  // namespace luntram::detail

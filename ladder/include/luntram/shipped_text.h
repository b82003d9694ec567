// The number texts that the program itself ships (the default entry price,
// the items of the lot and pips lists) are written with a decimal comma.
#pragma once

#include <string>
#include <string_view>

#include "luntram/separators.h"

namespace luntram {

// `shipped` as the user's locale writes it: its decimal comma replaced by
// `decimal`, so that a shipped text parses to the value it was written for
// under any separator. With an empty separator no text could carry a
// fraction; the text then stays as it is and is rejected when parsed,
// rather than read as a different number.
std::string LocalizeShippedNumber(std::string_view shipped, Separator decimal);

}  // namespace luntram

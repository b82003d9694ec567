// Text to extended value.
#pragma once

#include <string_view>

#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram {

// The value of `text`, with the current decimal separator; throws
// EConvertError "'<text>' is not a valid floating point value" for a text
// that is not a number or whose digits or scaling overflow. Accepts:
// spaces, an optional sign, digits with an optional decimal separator
// (at least one of the two), an optional exponent "e"/"E" [sign] digits,
// spaces. Any byte string is safe to pass.
Extended ParseExtended(std::string_view text);
Extended ParseExtended(std::string_view text, Separator decimal);

}  // namespace luntram

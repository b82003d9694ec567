// The number texts the form ships (a control's caption or items marked
// shipped_numbers) are written with a decimal comma; the window shows them
// with the user's decimal separator, and again when that changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/form_description.h"
#include "luntram/separators.h"

namespace luntram::form {

// The entry text the window opens with, as shipped (decimal comma).
std::string_view ShippedEntry();

// The caption (the edit box's text) as the window shows it with `decimal`.
std::string ShownCaption(const Control& control, Separator decimal);
// The items, in order, as the window shows them with `decimal`.
std::vector<std::string> ShownItems(const Control& control, Separator decimal);

// The text an input shows after the decimal separator changed from
// `previous` to `current`, or nothing when `shown` stays: a text the user has
// edited is the user's own, even when it reads like the shipped one.
std::optional<std::string> RelocalizedCaption(const Control& control, std::string_view shown,
                                              bool edited, Separator previous, Separator current);

}  // namespace luntram::form

// The Qt form made from the control table (form/): the form's own settings
// and its 45 controls as Qt widgets, with nothing of the form written here.
#pragma once

#include <array>

#include "luntram/form_description.h"
#include "luntram/separators.h"

class QWidget;

namespace luntram::ui {

// Gives `form` its described name, title, font and design size, and makes
// every control as its child or a group frame's, in the order of the
// description: later controls lie above earlier ones. Each is named, placed,
// captioned (the shipped numbers written with `decimal`) and shown or hidden
// as described, and Tab visits them in the described cycle. Returns the
// controls in the order of the description.
std::array<QWidget*, form::kControlCount> BuildForm(QWidget& form, Separator decimal);

}  // namespace luntram::ui

/*
 * Picks the box for a failure: an Exception met while running shows its message under the
 * application's title, while a failure of another type gets the start-up box, which also names its
 * class and module.
 */
#include "luntram/failure_box.h"

#include "luntram/errors.h"

namespace luntram::form {

FailureBox RunningFailureBox(const FailureDescription& failure, std::string_view application_title,
                             std::string_view module_name) {
  if (!failure.is_exception) return StartupFailureBox(failure, module_name);
  return {BoxKind::Error, std::string(application_title), ErrorBoxText(failure.message)};
}

FailureBox StartupFailureBox(const FailureDescription& failure, std::string_view module_name) {
  return {BoxKind::StartupFailure, std::string(kStartupFailureTitle),
          StartupFailureText(failure, module_name)};
}

}  // namespace luntram::form

// Which box a failure gets, and what it says. A failure of the Exception tree
// that reaches the running application gets the error box, and the program
// goes on; any other object, and every failure before the message loop runs,
// gets the start-up failure box.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "luntram/application_text.h"

namespace luntram::form {

enum class BoxKind {
  Error,           // titled with the application title, owned by the application
  StartupFailure,  // "Application Error", of the whole task, without an owner
};

struct FailureBox {
  BoxKind kind;
  std::string title;  // UTF-8
  std::string text;   // UTF-8
};

// The box for a failure that reached the running application.
FailureBox RunningFailureBox(const FailureDescription& failure, std::string_view application_title,
                             std::string_view module_name);

// The box for a failure before the message loop runs.
FailureBox StartupFailureBox(const FailureDescription& failure, std::string_view module_name);

}  // namespace luntram::form

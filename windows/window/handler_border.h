// The border between our handlers and the system: a C++ exception never
// unwinds through a window procedure's system frames. Every window procedure
// of ours runs its work through RunHandler; a failure stops there and goes to
// the failure sink, which the application object installs (its error box).
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace luntram::win {

using FailureSink = std::function<void(std::exception_ptr)>;

// Installs the sink and returns the one it replaces.
FailureSink SetFailureSink(FailureSink sink);

// Passes the failure to the sink; with no sink installed, or when the sink
// itself fails, the failure's message goes to the debugger output.
void ReportHandlerFailure(std::exception_ptr failure) noexcept;

template <class Handler, class Result>
Result RunHandler(Handler&& handler, Result on_failure) noexcept {
  try {
    return std::forward<Handler>(handler)();
  } catch (...) {
    ReportHandlerFailure(std::current_exception());
    return on_failure;
  }
}

}  // namespace luntram::win

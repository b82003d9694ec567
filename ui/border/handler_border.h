// The border between our handlers and Qt: a C++ exception never unwinds
// through Qt's frames. Every slot or event handler of ours runs its work
// through RunHandler; a failure stops there and goes to the failure sink,
// which the application object installs (its error box).
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace luntram::ui {

using FailureSink = std::function<void(std::exception_ptr)>;

// Installs the sink and returns the one it replaces.
FailureSink SetFailureSink(FailureSink sink);

// Passes the failure to the sink; with no sink installed, or when the sink
// itself fails, the failure's message goes to stderr.
void ReportHandlerFailure(std::exception_ptr failure) noexcept;

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportHandlerFailure(std::current_exception());
  }
}

}  // namespace luntram::ui

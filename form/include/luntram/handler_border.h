// The border between our handlers and the window system: a C++ exception
// never unwinds through the toolkit's or the system's frames. Every slot,
// event handler or window procedure of ours runs its work through
// RunHandler; a failure stops there and goes to the failure sink, which the
// application object installs (its error box).
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace luntram {

using FailureSink = std::function<void(std::exception_ptr)>;

// Installs the sink and returns the one it replaces.
FailureSink SetFailureSink(FailureSink sink);

// Passes the failure to the sink; with no sink installed, or when the sink
// itself fails, the failure's message goes where the platform keeps a last
// word (stderr; the debugger's output on Windows, where a window program has
// no console).
void ReportHandlerFailure(std::exception_ptr failure) noexcept;

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportHandlerFailure(std::current_exception());
  }
}

// For a handler whose result the system reads (a window procedure's):
// `on_failure` stands in for it after a failure.
template <class Handler, class Result>
Result RunHandler(Handler&& handler, Result on_failure) noexcept {
  try {
    return std::forward<Handler>(handler)();
  } catch (...) {
    ReportHandlerFailure(std::current_exception());
    return on_failure;
  }
}

namespace detail {
// The platform's last word on a failure that no sink could show.
void ReportUnshownFailure(const char* text) noexcept;
}  // namespace detail

}  // namespace luntram

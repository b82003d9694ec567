/*
 * Keeps one process-wide failure sink and hands it the exceptions caught at the handler border,
 * with the debugger output as fallback.
 */
#include "handler_border.h"

#include <windows.h>

namespace luntram::win {
namespace {

FailureSink& Sink() {
  static FailureSink sink;
  return sink;
}

void ReportToDebugger(std::exception_ptr failure) noexcept {
  try {
    // An exception_ptr gives no access to its exception, so it is thrown again to reach the
    // message.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    OutputDebugStringA(e.what());
  } catch (...) {
    OutputDebugStringA("unknown failure");
  }
}

}  // namespace

FailureSink SetFailureSink(FailureSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ReportHandlerFailure(std::exception_ptr failure) noexcept {
  if (Sink()) {
    try {
      Sink()(failure);
      return;
    } catch (...) {
      ReportToDebugger(std::current_exception());
    }
  }
  ReportToDebugger(failure);
}

}  // namespace luntram::win

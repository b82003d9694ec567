/*
 * Keeps one sink for the whole program and passes it each failure that a handler lets out; without
 * a working sink, the failure is rethrown here to get at its message.
 */
#include "luntram/handler_border.h"

namespace luntram {
namespace {

FailureSink& Sink() {
  static FailureSink sink;
  return sink;
}

void ReportUnshown(std::exception_ptr failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    detail::ReportUnshownFailure(e.what());
  } catch (...) {
    detail::ReportUnshownFailure("unknown failure");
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
      // The sink's own failure is reported first; control then falls through to report the
      // original one too.
      ReportUnshown(std::current_exception());
    }
  }
  ReportUnshown(failure);
}

}  // namespace luntram

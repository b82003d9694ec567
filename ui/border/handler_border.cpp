/*
 * Keeps one process-wide failure sink, swapped on installation and looked up at each report, with
 * stderr as the fallback.
 */
#include "handler_border.h"

#include <cstdio>

namespace luntram::ui {
namespace {

FailureSink& Sink() {
  // Constructed empty on first use, so static initialisation order does not matter.
  static FailureSink sink;
  return sink;
}

void PrintFailure(std::exception_ptr failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown failure\n");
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
      // The sink's own exception is printed first, then control falls through to print the
      // original failure too.
      PrintFailure(std::current_exception());
    }
  }
  PrintFailure(failure);
}

}  // namespace luntram::ui

/*
 * Sends the failure text to the debugger, its line break in a second call.
 */
#include <windows.h>

#include "luntram/handler_border.h"

namespace luntram::detail {

void ReportUnshownFailure(const char* text) noexcept {
  OutputDebugStringA(text);
  OutputDebugStringA("\n");
}

}  // namespace luntram::detail

/*
 * Reports a failure as one line on stderr; percent signs in the text print literally.
 */
#include <cstdio>

#include "luntram/handler_border.h"

namespace luntram::detail {

void ReportUnshownFailure(const char* text) noexcept { std::fprintf(stderr, "%s\n", text); }

}  // namespace luntram::detail

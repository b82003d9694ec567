// The what-if ladder's outputs: the table, TSV and JSON with the money and
// margin figures, the CSV file and the orders file.
#pragma once

#include <string>

#include "luntram/what_if_report.h"
#include "options.h"

namespace luntram::cli {

// The report in `form` (any form but the trace). The CSV's delimiter is ";"
// where the decimal separator in force is "," and "," otherwise.
std::string RenderWhatIf(OutputForm form, const form::WhatIfReport& report,
                         const form::WhatIfPlan& plan, bool bom);

}  // namespace luntram::cli

/*
 * Turns fault bits into one exception: invalid comes before zero-divide, and anything else becomes
 * overflow.
 */
#include "luntram/errors.h"
#include "luntram/extended.h"

namespace luntram::detail {

void RaiseFloatingPointFault(unsigned faults) {
  if (faults & soft::kInvalid) throw EInvalidOp();
  if (faults & soft::kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}

}  // namespace luntram::detail

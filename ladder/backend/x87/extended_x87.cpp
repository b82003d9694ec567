/*
 * Reads and resets the x87 unit and turns its status flags into exceptions. RepeatWithStatus
 * reruns an operation between a flag clear and a status read, and passes a raising status to
 * RaiseFloatingPointFault.
 */
#include "luntram/errors.h"
#include "luntram/extended.h"

namespace luntram {

namespace x87 {
std::uint16_t ReadControlWord() noexcept {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

std::uint16_t ReadStatusWord() noexcept {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=a"(word));
  return word;
}
}  // namespace x87

void InitFloatingPoint() noexcept {
  // Callers reach here through a call, so by the ABI no x87 register holds a
  // live value and emptying the stack loses nothing.
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87::kControlWord));
}

namespace detail {
void RaiseFloatingPointFault(std::uint16_t status) {
  // The caller has already copied the flags into status, so the reset cannot lose the fault.
  InitFloatingPoint();
  if (status & x87::kInvalid) throw EInvalidOp();
  if (status & x87::kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}

Extended RepeatWithStatus(Operation operation, Extended a, Extended b) {
  Extended result = 0;
  std::uint16_t status = 0;
// One asm block, so the compiler cannot put another x87 instruction between the clear and the
// read. The popping forms consume b, hence the st(1) clobber.
#define LUNTRAM_X87_WITH_STATUS(insn)              \
  asm volatile("fnclex\n\t" insn "\n\tfnstsw %%ax" \
               : "=t"(result), "=a"(status)        \
               : "0"(a), "u"(b)                    \
               : "st(1)")
  switch (operation) {
    case Operation::kAdd:
      LUNTRAM_X87_WITH_STATUS("faddp");
      break;
    case Operation::kSubtract:
      LUNTRAM_X87_WITH_STATUS("fsubp");
      break;
    case Operation::kMultiply:
      LUNTRAM_X87_WITH_STATUS("fmulp");
      break;
    case Operation::kDivide:
      LUNTRAM_X87_WITH_STATUS("fdivp");
      break;
  }
#undef LUNTRAM_X87_WITH_STATUS
  // Infinity + 1 sets no raising flag, so it returns infinity; 1 / 0 sets kZeroDivide and throws.
  if (status & x87::kRaising) RaiseFloatingPointFault(status);
  return result;
}
}  // namespace detail

}  // namespace luntram

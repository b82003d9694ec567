// The first 20 bytes as two raw extended operands (significand, then sign and
// exponent, as in memory): the software arithmetic must give the x87's result
// bits and faults for all four operations and for the rounding to integer.
// Any difference prints the operands and aborts.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "differential_support.h"

namespace {

constexpr std::size_t kOperandBytes = 10;

luntram::ExtendedBits Operand(const std::uint8_t* bytes) {
  luntram::ExtendedBits bits;
  std::memcpy(&bits.significand, bytes, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, bytes + sizeof bits.significand, sizeof bits.sign_exponent);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 2 * kOperandBytes> raw{};
  std::memcpy(raw.data(), data, std::min(size, raw.size()));
  const luntram::ExtendedBits a = Operand(raw.data());
  const luntram::ExtendedBits b = Operand(raw.data() + kOperandBytes);
  luntram::test::DifferentialCount count;
  if (!luntram::test::CheckAllOperations(a, b, count) || !luntram::test::CheckRoundToInteger(a))
    std::abort();
  return 0;
}

#include <cstring>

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
  InitFloatingPoint();
  if (status & x87::kInvalid) throw EInvalidOp();
  if (status & x87::kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}
}  // namespace detail

ExtendedBits BitsOf(Extended value) noexcept {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + 8,
              sizeof bits.sign_exponent);
  return bits;
}

Extended FromBits(ExtendedBits bits) noexcept {
  Extended value = 0;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.sign_exponent, sizeof bits.sign_exponent);
  return value;
}

}  // namespace luntram

// The composed 128-bit forms against the compiler's own operators, on every
// target: rows at the edges of the 32-bit halves and the 64-bit words, then
// pseudo-random operands. On WebAssembly the composed forms are the ones in
// use and the operators the runtime's calls.
#include "luntram/wide.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace luntram::test {
namespace {

using detail::HighWord;
using detail::LowWord;
using detail::UInt128;
using detail::Words;

constexpr std::uint64_t kMax = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kHalf = 0xFFFFFFFF;

// Each case is a few operations: as many at -O0 and under the sanitizers.
constexpr int kRandomCases = 200000;

std::string Hex(UInt128 m) {
  char text[40];
  std::snprintf(text, sizeof text, "0x%016" PRIX64 "'%016" PRIX64, HighWord(m), LowWord(m));
  return text;
}

::testing::AssertionResult SameWide(UInt128 actual, UInt128 expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Hex(actual) << " instead of " << Hex(expected);
}

const std::uint64_t kFactors[] = {
    0,
    1,
    2,
    kHalf,
    kHalf + 1,
    kHalf << 32,
    kTop,
    kTop + 1,
    kMax,
    kMax - 1,
    0x8000000080000000,
    0x00000001FFFFFFFF,
    0xFFFFFFFE00000001,
    0x0123456789ABCDEF,
};

TEST(Wide, ComposedProductIsTheOperators) {
  for (const std::uint64_t a : kFactors)
    for (const std::uint64_t b : kFactors) {
      SCOPED_TRACE(Hex(a) + " * " + Hex(b));
      EXPECT_TRUE(SameWide(detail::composed::MulWide(a, b), UInt128{a} * b));
      EXPECT_TRUE(SameWide(detail::MulWide(a, b), UInt128{a} * b));
    }
  std::mt19937_64 random(0x57'1DE0'0001);
  for (int i = 0; i < kRandomCases; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random();
    ASSERT_TRUE(SameWide(detail::composed::MulWide(a, b), UInt128{a} * b))
        << Hex(a) << " * " << Hex(b);
  }
}

TEST(Wide, ComposedShiftsAreTheOperators) {
  const UInt128 patterns[] = {1, Words(kTop, 0), Words(kMax, kMax),
                              Words(0x0123456789ABCDEF, kTop | 1), Words(1, kMax)};
  for (const UInt128 m : patterns)
    for (int count = 0; count < 128; ++count) {
      SCOPED_TRACE(::testing::Message() << "count " << count);
      EXPECT_TRUE(SameWide(detail::composed::ShiftLeft(m, count), m << count));
      EXPECT_TRUE(SameWide(detail::composed::ShiftRight(m, count), m >> count));
      EXPECT_TRUE(SameWide(detail::ShiftLeft(m, count), m << count));
      EXPECT_TRUE(SameWide(detail::ShiftRight(m, count), m >> count));
    }
}

struct DivisionRow {
  UInt128 numerator;
  std::uint64_t divisor;
};

// The quotient digits' estimates from the divisor's top half are too large by
// one or two where the divisor's low half is large and the partial remainder
// small; the first rows reach both corrections and the largest quotient.
const DivisionRow kDivisionRows[] = {
    {Words(kTop - 1, 0), kTop},
    {Words(kMax - 1, kMax), kMax},
    {Words(kMax - 1, 0), kMax},
    {Words(0x8000000000000000, 0), 0x8000000000000001},
    {Words(0x7FFFFFFF00000000, 0), 0x8000000000000001},
    {Words(0x800000007FFFFFFF, 0), 0x80000000FFFFFFFF},
    {Words(0xFFFFFFFE00000000, 0), 0xFFFFFFFF00000001},
    {Words(0xFFFFFFFEFFFFFFFF, kMax), 0xFFFFFFFF00000000},
    {Words(0, 0), kTop},
    {Words(0, kMax), kTop | 1},
    {Words(0x3FFFFFFFFFFFFFFF, 0), 0xC000000000000000},
    {Words(0x1234567890ABCDEF, 0xFEDCBA0987654321), 0x9ABCDEF012345678},
};

// Both forms against the operators, the composed one and the one in use.
::testing::AssertionResult DividesAsTheOperators(UInt128 numerator, std::uint64_t divisor) {
  const auto quotient = static_cast<std::uint64_t>(numerator / divisor);
  const auto remainder = static_cast<std::uint64_t>(numerator % divisor);
  for (const detail::WideQuotient& result : {detail::composed::DivideNormalized(numerator, divisor),
                                             detail::DivideNormalized(numerator, divisor)}) {
    if (result.quotient != quotient || result.remainder != remainder)
      return ::testing::AssertionFailure()
             << Hex(numerator) << " / " << Hex(divisor) << ": " << Hex(result.quotient) << " rest "
             << Hex(result.remainder) << " instead of " << Hex(quotient) << " rest "
             << Hex(remainder);
  }
  return ::testing::AssertionSuccess();
}

TEST(Wide, ComposedDivisionIsTheOperators) {
  for (const DivisionRow& row : kDivisionRows)
    EXPECT_TRUE(DividesAsTheOperators(row.numerator, row.divisor));
  std::mt19937_64 random(0x57'1DE0'0002);
  for (int i = 0; i < kRandomCases; ++i) {
    // Divisors with many ones or many zeros in their low half.
    std::uint64_t divisor = random() | kTop;
    if (i % 3 == 0) divisor |= kHalf;
    if (i % 3 == 1) divisor &= ~kHalf | (random() & 0xFF);
    const std::uint64_t high = random() % divisor;
    const std::uint64_t low = i % 5 == 0 ? 0 : random();
    ASSERT_TRUE(DividesAsTheOperators(Words(high, low), divisor));
  }
}

}  // namespace
}  // namespace luntram::test

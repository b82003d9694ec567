#include "pow10.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "extended_values.h"

namespace luntram::test {
namespace {

using detail::kPow10Table;
using detail::ScaleByPow10;

// 10^0..10^31, then 10^(32k) for k = 1..15, then 10^(512k) for k = 1..9.
int TableExponent(int index) {
  constexpr int kUnits = 32;
  constexpr int kThirtyTwos = 15;
  if (index < kUnits) return index;
  if (index < kUnits + kThirtyTwos) return 32 * (index - kUnits + 1);
  return 512 * (index - kUnits - kThirtyTwos + 1);
}

TEST(Pow10Table, EveryEntryIsTheNearestValue) {
  constexpr int kEntries = 56;
  ASSERT_EQ(std::size(kPow10Table), std::size_t{kEntries});
  for (int i = 0; i < kEntries; ++i) {
    const std::string decimal = "1e" + std::to_string(TableExponent(i));
    SCOPED_TRACE(decimal);
    EXPECT_EQ(BitsOf(kPow10Table[i]), BitsOf(Nearest(decimal.c_str())));
  }
}

struct ScaleRow {
  ExtendedBits x;
  long n;
  ExtendedBits expected;
};

// Three rounded steps, in the order 10^(n mod 32), 10^(32((n div 32) mod 16)),
// 10^(512(n div 512)): most rows come out some units away from the nearest
// value, and another order of the steps gives other bits.
const ScaleRow kScaleRows[] = {
    // Rows from tools/oracle_parse.py scale.
    {ExtendedBits{0x4002, 0x9000000000000000}, 4931,
     ExtendedBits{0x7FFE, 0xC1A83A6539A577B7}},  // not the nearest value
    {ExtendedBits{0x4002, 0x9000000000000000}, -4931,
     ExtendedBits{0x0005, 0xD626D3CA547CCEA8}},  // not the nearest value
    {ExtendedBits{0x4001, 0xE000000000000000}, -545,
     ExtendedBits{0x38EF, 0xA3E2A73797BFB4AD}},  // not the nearest value
    {ExtendedBits{0x3FFF, 0x8000000000000000}, 600,
     ExtendedBits{0x47C8, 0x8EB39714297EFB27}},  // not the nearest value
    {ExtendedBits{0x4000, 0xC000000000000000}, 3333,
     ExtendedBits{0x6B40, 0xBE30D092F8338B36}},  // not the nearest value
    {ExtendedBits{0x3FFF, 0x8000000000000000}, 544, ExtendedBits{0x470E, 0x8BF61451432D7BC3}},
    {ExtendedBits{0x7FFE, 0xFFFFFFFFFFFFFFFF}, -5119,
     ExtendedBits{0x3D92, 0x84857EE0A887A791}},  // not the nearest value
};

TEST(ScaleByPow10, RoundsEachOfTheThreeStepsInOrder) {
  for (const ScaleRow& row : kScaleRows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(BitsOf(ScaleByPow10(FromBits(row.x), row.n)), row.expected);
  }
}

TEST(ScaleByPow10, ZeroExponentKeepsTheValue) {
  for (const ExtendedBits bits :
       {ExtendedBits{0x8000, 0}, ExtendedBits{0x3FFF, 0xA666666666666666}, ExtendedBits{0, 3}}) {
    EXPECT_EQ(BitsOf(ScaleByPow10(FromBits(bits), 0)), bits);
  }
}

TEST(ScaleByPow10, FromMinus5120DownIsPositiveZero) {
  constexpr Extended kLargest = std::numeric_limits<Extended>::max();
  constexpr ExtendedBits kPositiveZero{0, 0};
  EXPECT_EQ(BitsOf(ScaleByPow10(kLargest, -5120)), kPositiveZero);
  EXPECT_EQ(BitsOf(ScaleByPow10(-kLargest, -5120)), kPositiveZero);
  EXPECT_EQ(BitsOf(ScaleByPow10(3, -100000)), kPositiveZero);
  EXPECT_NE(ScaleByPow10(kLargest, -5119), 0);
}

// The limit is a precondition: debug builds stop on it (the table has no
// entry for it).
TEST(ScaleByPow10DeathTest, StopsAtTheLimitInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out";
#else
  EXPECT_DEATH(ScaleByPow10(1, detail::kScaleLimit), "kScaleLimit");
#endif
}

}  // namespace
}  // namespace luntram::test

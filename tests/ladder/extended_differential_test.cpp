// The software extended arithmetic against the x87 unit itself: every
// operation on the same operand bits must give the same result bits and the
// same faults. Operands: every pair of a list of edges, and pseudo-random
// pairs drawn to reach the rounding, underflow and overflow paths often.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "differential_support.h"

namespace luntram::test {
namespace {

// The build's count of random pairs, or LUNTRAM_DIFFERENTIAL_PAIRS from the
// environment for a longer soak run.
long RandomPairs() {
  if (const char* text = std::getenv("LUNTRAM_DIFFERENTIAL_PAIRS")) return std::atol(text);
  return LUNTRAM_DIFFERENTIAL_PAIRS;
}

TEST(ExtendedDifferential, EveryPairOfEdgesMatchesTheX87) {
  const std::vector<ExtendedBits> edges = EdgeOperands();
  DifferentialCount count;
  for (const ExtendedBits& a : edges)
    for (const ExtendedBits& b : edges) ASSERT_TRUE(CheckAllOperations(a, b, count));
  EXPECT_EQ(count.mismatches, 0u);
  std::printf("edge pairs: %zu operations, %zu differences\n", count.operations, count.mismatches);
}

// The build's number of pairs drawn by `draw` from a generator of `seed`,
// every operation on each pair against the x87.
void CheckDrawnPairs(std::uint64_t seed,
                     std::pair<ExtendedBits, ExtendedBits> (OperandGenerator::*draw)(),
                     const char* what) {
  OperandGenerator generator(seed);
  DifferentialCount count;
  const long pairs = RandomPairs();
  for (long i = 0; i < pairs; ++i) {
    const auto [a, b] = (generator.*draw)();
    ASSERT_TRUE(CheckAllOperations(a, b, count));
  }
  EXPECT_EQ(count.mismatches, 0u);
  std::printf("%s: %zu operations, %zu differences\n", what, count.operations, count.mismatches);
}

TEST(ExtendedDifferential, RandomPairsMatchTheX87) {
  CheckDrawnPairs(0x5EED'1234'ABCD'0001, &OperandGenerator::NextPair, "random pairs");
}

TEST(ExtendedDifferential, PairsAtTheEdgesOfTheCommonCaseMatchTheX87) {
  CheckDrawnPairs(0x5EED'1234'ABCD'0003, &OperandGenerator::EdgePair, "edge-case pairs");
}

TEST(ExtendedDifferential, RoundToIntegerMatchesTheX87) {
  OperandGenerator generator(0x5EED'1234'ABCD'0002);
  long checked = 0;
  const long values = RandomPairs();
  for (long i = 0; i < values; ++i) {
    const ExtendedBits x = generator.NearInteger();
    ASSERT_TRUE(CheckRoundToInteger(x));
    ++checked;
  }
  for (const ExtendedBits& x : EdgeOperands()) ASSERT_TRUE(CheckRoundToInteger(x));
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace luntram::test

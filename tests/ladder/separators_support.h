// Separators for the core's tests, and a fixture for tests that change the
// process-wide pair: later tests must see the pair they started with.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "luntram/separators.h"

namespace luntram::test {

// The separator of a well-formed one-character UTF-8 text.
inline Separator Mark(std::string_view utf8) { return *Separator::FromUtf8(utf8); }

inline const NumberFormat kCommaNoBreakSpace{Mark(","), Mark("\u00A0")};

// An expected pair, as UTF-8 texts.
struct Pair {
  std::string_view decimal;
  std::string_view thousand;
};

inline constexpr Pair kDefaults{".", ","};

inline void ExpectFormat(const NumberFormat& format, Pair expected) {
  EXPECT_EQ(format.decimal.View(), expected.decimal);
  EXPECT_EQ(format.thousand.View(), expected.thousand);
}

// Puts back the separators that were current before the test.
class RegionalSeparatorsRestored : public ::testing::Test {
 protected:
  void TearDown() override { SetRegionalSeparators(saved_); }

 private:
  NumberFormat saved_ = CurrentNumberFormat();
};

}  // namespace luntram::test

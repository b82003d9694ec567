/*
 * Sets up floating point before GoogleTest starts, then runs the tests.
 */
#include <gtest/gtest.h>

#include "luntram/extended.h"

int main(int argc, char** argv) {
  luntram::InitFloatingPoint();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

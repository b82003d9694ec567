// One check for the core's failures: the class that the error box names and
// the exact message.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "luntram/errors.h"

namespace luntram::test {

// Success when `action` throws a luntram::Exception of the class named
// `class_name` with exactly `message`; otherwise a failure that says what
// happened instead. Use as EXPECT_TRUE(FailsWith(...)).
template <typename Action>
::testing::AssertionResult FailsWith(Action&& action, std::string_view class_name,
                                     std::string_view message) {
  try {
    action();
  } catch (const Exception& failure) {
    if (failure.ClassName() == class_name && failure.Message() == message)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "threw " << failure.ClassName() << " \"" << failure.Message() << "\", expected "
           << class_name << " \"" << message << '"';
  }
  return ::testing::AssertionFailure()
         << "no failure, expected " << class_name << " \"" << message << '"';
}

}  // namespace luntram::test

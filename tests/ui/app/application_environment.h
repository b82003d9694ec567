// The application object of a test program. Qt allows one per process, so a
// global environment makes it before the first test and destroys it after
// the last.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "application.h"

// Failure messages show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace luntram::test {

// The application while the environment holds it.
inline ui::TApplication* g_application = nullptr;

class ApplicationEnvironment : public testing::Environment {
 public:
  // `program` is argv[0]: the title falls back to it where the executable's
  // own path cannot be read, so it is the test program's file name.
  explicit ApplicationEnvironment(std::string program) : program_(std::move(program)) {}
  ApplicationEnvironment(const ApplicationEnvironment&) = delete;
  ApplicationEnvironment& operator=(const ApplicationEnvironment&) = delete;

  void SetUp() override {
    application_ = std::make_unique<ui::TApplication>(argc_, argv_.data());
    g_application = application_.get();
  }
  void TearDown() override {
    g_application = nullptr;
    application_.reset();
  }

 private:
  // QApplication keeps references to the argument count and vector.
  std::string program_;
  int argc_ = 1;
  std::array<char*, 2> argv_{program_.data(), nullptr};
  std::unique_ptr<ui::TApplication> application_;
};

}  // namespace luntram::test

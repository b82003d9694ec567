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
    application_ =
        std::make_unique<ui::TApplication>(static_cast<int>(argv_.size()) - 1, argv_.data());
    g_application = application_.get();
  }
  void TearDown() override {
    g_application = nullptr;
    application_.reset();
  }

 private:
  // Qt's own options follow the program's name; the program takes no
  // arguments, and they must change nothing.
  std::string program_;
  std::string reverse_ = "-reverse";
  std::string title_option_ = "-qwindowtitle";
  std::string title_ = "Wrong";
  std::array<char*, 5> argv_{program_.data(), reverse_.data(), title_option_.data(), title_.data(),
                             nullptr};
  std::unique_ptr<ui::TApplication> application_;
};

}  // namespace luntram::test

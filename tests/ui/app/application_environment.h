// The application object of a test program. Qt allows one per process, so
// the test's main makes it before the first test and destroys it after the
// last.
#pragma once

#include <QTest>
#include <array>
#include <string>

#include "application.h"
#include "luntram/extended.h"

namespace luntram::test {

// The application while the tests run.
inline ui::TApplication* g_application = nullptr;

// Runs the QtTest object `Test` under the program's application object.
// `program` is argv[0]: the title falls back to it where the executable's own
// path cannot be read, so it is the test program's file name.
template <class Test>
int RunUnderApplication(int argc, char** argv, std::string program) {
  InitFloatingPoint();
  // The application clears the test's references to the forms it made when
  // it ends, so the test outlives it.
  Test test;
  // Qt's own options follow the program's name; the program takes no
  // arguments, and they must change nothing.
  std::string reverse = "-reverse";
  std::string title_option = "-qwindowtitle";
  std::string title = "Wrong";
  std::array<char*, 5> application_argv{program.data(), reverse.data(), title_option.data(),
                                        title.data(), nullptr};
  ui::TApplication application(int(application_argv.size()) - 1, application_argv.data());
  g_application = &application;
  const int failed = QTest::qExec(&test, argc, argv);
  g_application = nullptr;
  return failed;
}

}  // namespace luntram::test

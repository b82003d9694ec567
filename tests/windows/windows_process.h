// Runs a Windows program as a child process with its arguments quoted for
// the wide command line, so that every UTF-8 argument reaches the child's
// CommandLineToArgvW or C runtime unchanged.
#pragma once

#include <string>
#include <vector>

namespace luntram::windows_test {

// Where the child's standard output goes.
enum class Stdout {
  Captured,
  ReadOnly,  // a handle to NUL opened for reading: every write fails
};

struct ChildRun {
  std::string program;  // UTF-8 path
  std::vector<std::string> args;
  // Added to the parent's environment ("NAME=value").
  std::vector<std::string> extra_env;
  Stdout stdout_target = Stdout::Captured;
};

struct ChildResult {
  unsigned long exit_code = 0;
  std::string out;
  std::string err;
};

ChildResult RunChild(const ChildRun& run);

// The wide command-line form of one argument (quoted where it must be).
std::wstring QuoteArgument(const std::wstring& arg);

// The system's conversion, independent of the programs' own, which the
// tests check through them.
std::wstring Widen(const std::string& utf8);

}  // namespace luntram::windows_test

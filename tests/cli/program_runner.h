// Runs the built luntram-ladder as a child process, without a shell, so that
// every argument reaches it byte for byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace luntram::cli_test {

// Where the child's standard output goes.
enum class Stdout {
  Captured,
  DevFull,     // every write fails with ENOSPC
  Closed,      // descriptor 1 not open
  BrokenPipe,  // a pipe whose reader is gone
};

struct ProgramRun {
  std::vector<std::string> args;
  // The child's whole environment; the C locale unless a test says otherwise.
  std::vector<std::string> env{"LC_ALL=C"};
  Stdout stdout_target = Stdout::Captured;
  // Standard input: these bytes (through a temporary file), or /dev/null.
  std::optional<std::string> input = std::nullopt;
};

struct ProgramResult {
  int exit_code = -1;  // 128 + signal number when a signal ended the child
  std::string out;
  std::string err;
};

ProgramResult RunLadderProgram(const ProgramRun& run);

}  // namespace luntram::cli_test

// Runs the built luntram-ladder as a child process, without a shell, so that
// every argument reaches it byte for byte.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
  // A limit on the child's address space in bytes (through prlimit).
  std::optional<std::size_t> address_space_limit = std::nullopt;
  // Descriptors 0 and 2 not open in the child (`input` is then not used).
  bool stdin_closed = false;
  bool stderr_closed = false;
  // A child still running after this long is killed (exit code 137).
  std::optional<std::chrono::milliseconds> timeout = std::nullopt;
};

struct ProgramResult {
  int exit_code = -1;  // 128 + signal number when a signal ended the child
  std::string out;
  std::string err;
};

ProgramResult RunLadderProgram(const ProgramRun& run);

// Whether the program runs under an emulator (a cross build).
bool RunsUnderEmulator();

// The program with a pipe at each standard stream, driven a line at a time;
// killed if it still runs when the object goes.
class LadderCoProcess {
 public:
  explicit LadderCoProcess(std::vector<std::string> args,
                           std::vector<std::string> env = {"LC_ALL=C"});
  ~LadderCoProcess();
  LadderCoProcess(const LadderCoProcess&) = delete;
  LadderCoProcess& operator=(const LadderCoProcess&) = delete;

  void Write(std::string_view text);
  // The next line of standard output without its "\n", or nothing when no
  // whole line came within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Whether the program read all that was written to it within `timeout`.
  bool WaitUntilInputTaken(std::chrono::milliseconds timeout);
  // Whether standard output's pipe filled up within `timeout`: the program
  // waits in a write until the pipe is read.
  bool WaitUntilOutputFull(std::chrono::milliseconds timeout);
  void Signal(int signal);
  // Closes standard input and reads both outputs to their end (the lines
  // ReadLine gave excluded); a program still running after `timeout` is
  // killed.
  ProgramResult Finish(std::chrono::milliseconds timeout);

 private:
  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string pending_;
};

}  // namespace luntram::cli_test

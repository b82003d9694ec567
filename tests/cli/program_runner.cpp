/*
 * Starts the ladder program with posix_spawn and gathers what it writes and how it ends.
 * RunLadderProgram does this in one call: it builds the child's standard streams as file actions,
 * hands them to Spawn, reads the pipes through Drain and reaps the child with WaitForExit.
 * LadderCoProcess keeps the same kind of child alive between calls, with its pipe ends, its pid
 * and the output not yet handed out as shared state, until Finish or the destructor reaps it.
 * System call failures surface as std::runtime_error, while a child that fails is reported through
 * its exit code.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace luntram::cli_test {
namespace {

constexpr int kSignalExitBase = 128;

// An absolute path, because posix_spawn does not search PATH.
constexpr const char* kPrlimit = "/usr/bin/prlimit";

using Clock = std::chrono::steady_clock;

// Gives poll its timeout. Rounding up turns 0.4 ms left into 1, so poll does not wake just before
// the deadline and spin; a passed deadline gives 0, since a negative value would make poll wait
// forever.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// For the posix_spawn family, which returns the error number instead of setting errno.
void Check(int result, const char* what) {
  if (result != 0) Fail(what, result);
}

// Sole owner of a descriptor, with -1 for none. It cannot be copied, as two owners would close the
// same number twice.
class Fd {
 public:
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Hands the descriptor to the caller, who must now close it; the destructor then finds -1 and
  // does nothing.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

struct Pipe {
  Pipe() {
    int fds[2];
    // Close-on-exec keeps the child from inheriting the raw pipe ends; only the copies that dup2
    // puts on its standard streams survive. Otherwise a child holding the write end of its own
    // input would never see end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe2", errno);
    read.Reset(fds[0]);
    write.Reset(fds[1]);
  }
  Fd read;
  Fd write;
};

class FileActions {
 public:
  FileActions() { Check(posix_spawn_file_actions_init(&actions_), "file actions"); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Reads both pipes to their end at once, so that neither can fill up; false
// when they are still open at `deadline`.
bool Drain(std::array<int, 2> fds, std::array<std::string*, 2> sinks,
           std::optional<Clock::time_point> deadline = std::nullopt) {
  std::array<pollfd, 2> polls{pollfd{fds[0], POLLIN, 0}, pollfd{fds[1], POLLIN, 0}};
  int open = 0;
  // A descriptor already closed (-1) counts as finished: {-1, 7} starts with one open pipe.
  for (const pollfd& p : polls) open += p.fd >= 0;
  while (open > 0) {
    if (::poll(polls.data(), polls.size(), deadline ? MillisecondsUntil(*deadline) : -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll", errno);
    }
    // Tested even when data is ready, so a child that writes without pause cannot outlast the
    // deadline. What was read so far stays in the sinks.
    if (deadline && Clock::now() >= *deadline) return false;
    for (std::size_t i = 0; i < polls.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up without data has to reach the read
      // that returns 0.
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(polls[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail("read", errno);
      if (got == 0) {
        // poll skips negative descriptors, so the finished pipe no longer wakes the loop.
        polls[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(buffer, std::size_t(got));
      }
    }
  }
  return true;
}

// A file in the temporary folder holding `text`, removed with the object.
class InputFile {
 public:
  explicit InputFile(const std::string& text) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
            "/luntram-cli-input-XXXXXX";
    Fd fd;
    // mkstemp writes the chosen name over the X's in path_ itself, which is why it gets the
    // mutable data().
    fd.Reset(::mkstemp(path_.data()));
    if (fd.Get() < 0) Fail("mkstemp", errno);
    std::string_view rest = text;
    while (!rest.empty()) {
      const ssize_t written = ::write(fd.Get(), rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail("write input", errno);
      rest.remove_prefix(std::size_t(written));
    }
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { ::unlink(path_.c_str()); }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// Starts the program (through the launcher of a cross build) with default
// dispositions for the signals the tests send, whatever the runner ignores.
pid_t Spawn(FileActions& actions, const std::vector<std::string>& args,
            const std::vector<std::string>& env, std::optional<std::size_t> address_space_limit) {
  std::vector<std::string> argv_text;
  // The limit is set outermost, so it also applies to the launcher, which prlimit executes in its
  // place. The "--" ends prlimit's own options.
  if (address_space_limit) {
    argv_text.emplace_back(kPrlimit);
    argv_text.push_back("--as=" + std::to_string(*address_space_limit));
    argv_text.emplace_back("--");
  }
  for (std::string_view rest = LUNTRAM_LADDER_LAUNCHER; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    // Splits at single spaces and drops empty words, so "a  b" gives "a" and "b". There is no
    // quoting: a launcher argument cannot contain a space.
    if (space != 0) argv_text.emplace_back(rest.substr(0, space));
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
  }
  argv_text.emplace_back(LUNTRAM_LADDER_PROGRAM);
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argv_text is complete, since a later insertion could move the
  // strings and leave them dangling.
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = env;
  std::vector<char*> envp;
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  posix_spawnattr_t attributes;
  Check(posix_spawnattr_init(&attributes), "spawn attributes");
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, and LadderCoProcess makes the runner ignore SIGPIPE,
  // so without this reset later children would inherit that.
  for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  const int spawned =
      posix_spawn(&pid, argv[0], actions.Get(), &attributes, argv.data(), envp.data());
  // Destroyed before the result is checked, because Check may throw.
  posix_spawnattr_destroy(&attributes);
  Check(spawned, "spawn");
  return pid;
}

// Blocks until the child ends and reaps it. An exit with 3 gives 3; death by SIGKILL (9) gives 128
// + 9 = 137.
int WaitForExit(pid_t pid) {
  int status;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("waitpid", errno);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
}

}  // namespace

ProgramResult RunLadderProgram(const ProgramRun& run) {
  Pipe out;
  Pipe err;

  FileActions actions;
  // Must outlive the child's start, because the child opens the file by its path; it is removed
  // when this function returns.
  std::optional<InputFile> input;
  if (run.input) input.emplace(*run.input);
  if (run.stdin_closed)
    Check(posix_spawn_file_actions_addclose(actions.Get(), STDIN_FILENO), "stdin");
  else
    Check(posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO,
                                           input ? input->Path() : "/dev/null", O_RDONLY, 0),
          "stdin");
  switch (run.stdout_target) {
    case Stdout::Captured:
    case Stdout::BrokenPipe:
      Check(posix_spawn_file_actions_adddup2(actions.Get(), out.write.Get(), STDOUT_FILENO),
            "stdout");
      break;
    case Stdout::DevFull:
      Check(
          posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/full", O_WRONLY, 0),
          "stdout");
      break;
    case Stdout::Closed:
      Check(posix_spawn_file_actions_addclose(actions.Get(), STDOUT_FILENO), "stdout");
      break;
  }
  if (run.stderr_closed)
    Check(posix_spawn_file_actions_addclose(actions.Get(), STDERR_FILENO), "stderr");
  else
    Check(posix_spawn_file_actions_adddup2(actions.Get(), err.write.Get(), STDERR_FILENO),
          "stderr");
  // Closed before the spawn, so even the child's first write finds no reader. Drain then gets -1
  // for this pipe and skips it.
  if (run.stdout_target == Stdout::BrokenPipe) out.read.Close();

  const pid_t pid = Spawn(actions, run.args, run.env, run.address_space_limit);
  // The runner's copies of the write ends must go before draining, or the pipes would never reach
  // their end. Where a stream was not sent to its pipe, this makes Drain see the end at once.
  out.write.Close();
  err.write.Close();

  ProgramResult result;
  std::optional<Clock::time_point> deadline;
  if (run.timeout) deadline = Clock::now() + *run.timeout;
  if (!Drain({out.read.Get(), err.read.Get()}, {&result.out, &result.err}, deadline))
    ::kill(pid, SIGKILL);
  result.exit_code = WaitForExit(pid);
  return result;
}

bool RunsUnderEmulator() { return std::string_view(LUNTRAM_LADDER_LAUNCHER) != ""; }

LadderCoProcess::LadderCoProcess(std::vector<std::string> args, std::vector<std::string> env) {
  // A program that ended early is a failed write here, not the runner's end.
  std::signal(SIGPIPE, SIG_IGN);
  Pipe in;
  Pipe out;
  Pipe err;
  FileActions actions;
  Check(posix_spawn_file_actions_adddup2(actions.Get(), in.read.Get(), STDIN_FILENO), "stdin");
  Check(posix_spawn_file_actions_adddup2(actions.Get(), out.write.Get(), STDOUT_FILENO), "stdout");
  Check(posix_spawn_file_actions_adddup2(actions.Get(), err.write.Get(), STDERR_FILENO), "stderr");
  pid_ = Spawn(actions, args, env, std::nullopt);
  // Released only after Spawn succeeded: if it throws, the Pipe objects still close everything. On
  // return they close the child's ends, leaving this object the other three.
  input_ = in.write.Release();
  output_ = out.read.Release();
  error_ = err.read.Release();
}

LadderCoProcess::~LadderCoProcess() {
  for (const int fd : {input_, output_, error_})
    if (fd >= 0) ::close(fd);
  // After Finish pid_ is -1, which kill would take as every process it may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    static_cast<void>(WaitForExit(pid_));
  }
}

void LadderCoProcess::Write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(input_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail("write to the program", errno);
    text.remove_prefix(std::size_t(written));
  }
}

// One deadline covers all the reads. Bytes after the newline wait in pending_: reading "a\nbc"
// returns "a" and keeps "bc".
std::optional<std::string> LadderCoProcess::ReadLine(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd output{output_, POLLIN, 0};
    const int ready = ::poll(&output, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail("poll", errno);
    if (ready == 0) return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", errno);
    // At end of file an unterminated last line is not returned; it stays in pending_ for Finish to
    // report.
    if (got == 0) return std::nullopt;
    pending_.append(buffer, std::size_t(got));
  }
}

bool LadderCoProcess::WaitUntilInputTaken(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    int unread = 0;
    // On Linux, FIONREAD on a pipe's write end also counts the bytes not yet read. Zero means the
    // program has taken them from the pipe, not that it has acted on them.
    if (::ioctl(input_, FIONREAD, &unread) != 0) Fail("FIONREAD", errno);
    if (unread == 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool LadderCoProcess::WaitUntilOutputFull(std::chrono::milliseconds timeout) {
  const int capacity = ::fcntl(output_, F_GETPIPE_SZ);
  if (capacity < 0) Fail("F_GETPIPE_SZ", errno);
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    int unread = 0;
    if (::ioctl(output_, FIONREAD, &unread) != 0) Fail("FIONREAD", errno);
    if (unread >= capacity) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Only for use before Finish, which gives up the pid.
void LadderCoProcess::Signal(int signal) {
  if (::kill(pid_, signal) != 0) Fail("kill", errno);
}

ProgramResult LadderCoProcess::Finish(std::chrono::milliseconds timeout) {
  ::close(input_);
  input_ = -1;
  ProgramResult result;
  // Bytes already taken from the pipe go first, so that Drain appends the rest in the order the
  // program wrote it.
  result.out = std::move(pending_);
  pending_.clear();
  if (!Drain({output_, error_}, {&result.out, &result.err}, Clock::now() + timeout))
    ::kill(pid_, SIGKILL);
  result.exit_code = WaitForExit(pid_);
  // The reaped pid may be reused by the system, so the destructor must not signal it.
  pid_ = -1;
  return result;
}

}  // namespace luntram::cli_test

#include "program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace luntram::cli_test {
namespace {

constexpr int kSignalExitBase = 128;

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

void Check(int result, const char* what) {
  if (result != 0) Fail(what, result);
}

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

 private:
  int fd_ = -1;
};

struct Pipe {
  Pipe() {
    int fds[2];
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

// Reads both pipes to their end at once, so that neither can fill up.
void Drain(std::array<int, 2> fds, std::array<std::string*, 2> sinks) {
  std::array<pollfd, 2> polls{pollfd{fds[0], POLLIN, 0}, pollfd{fds[1], POLLIN, 0}};
  int open = 0;
  for (const pollfd& p : polls) open += p.fd >= 0;
  while (open > 0) {
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll", errno);
    }
    for (std::size_t i = 0; i < polls.size(); ++i) {
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(polls[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail("read", errno);
      if (got == 0) {
        polls[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(buffer, std::size_t(got));
      }
    }
  }
}

// A file in the temporary folder holding `text`, removed with the object.
class InputFile {
 public:
  explicit InputFile(const std::string& text) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
            "/luntram-cli-input-XXXXXX";
    Fd fd;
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

}  // namespace

ProgramResult RunLadderProgram(const ProgramRun& run) {
  Pipe out;
  Pipe err;

  FileActions actions;
  std::optional<InputFile> input;
  if (run.input) input.emplace(*run.input);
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
  Check(posix_spawn_file_actions_adddup2(actions.Get(), err.write.Get(), STDERR_FILENO), "stderr");
  if (run.stdout_target == Stdout::BrokenPipe) out.read.Close();

  std::vector<std::string> argv_text;
  for (std::string_view rest = LUNTRAM_LADDER_LAUNCHER; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (space != 0) argv_text.emplace_back(rest.substr(0, space));
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
  }
  argv_text.emplace_back(LUNTRAM_LADDER_PROGRAM);
  argv_text.insert(argv_text.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = run.env;
  std::vector<char*> envp;
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  pid_t pid;
  Check(posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(), envp.data()), "spawn");
  out.write.Close();
  err.write.Close();

  ProgramResult result;
  Drain({out.read.Get(), err.read.Get()}, {&result.out, &result.err});
  int status;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("waitpid", errno);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
  return result;
}

}  // namespace luntram::cli_test

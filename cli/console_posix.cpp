// POSIX: arguments and streams are bytes already; UTF-8 passes unchanged.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "console.h"

namespace luntram::cli {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
// A byte in this pipe wakes a reader waiting for input: a signal that comes
// between the check of stop_signal and the wait is not missed.
std::array<int, 2> wake_pipe{-1, -1};

void OnStopSignal(int signal) {
  const int saved = errno;
  stop_signal = signal;
  // A full pipe already holds a wake-up byte: a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], "", 1);
  errno = saved;
}

}  // namespace

void PrepareStandardStreams() noexcept {
  // A standard descriptor the caller closed would be the number the next
  // open gets: the wake-up pipe on 0 would be polled as the input, and
  // answers written to 1 would go into it. Each one is taken by /dev/null
  // opened the other way round, so that reading 0 or writing 1 or 2 fails
  // with EBADF as on the closed descriptor, and nothing else lands there.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open by now, so an open gets this very number; it
    // stays open for the whole run.
    static_cast<void>(::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
  }
  // A reader that went away is a write error to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

bool WriteAll(StandardStream stream, std::string_view text) {
  const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text.remove_prefix(std::size_t(written));
  }
  return true;
}

bool IsTerminal(StandardStream stream) noexcept {
  return ::isatty(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

void CatchStopSignals() noexcept {
  if (::pipe2(wake_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Where /dev/null could not take a closed standard descriptor, the pipe
  // still never stands in for one.
  for (int& end : wake_pipe) {
    if (end > STDERR_FILENO) continue;
    const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(end);
    end = moved;
    if (moved < 0) return;
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
    struct sigaction previous {};
    // A signal the caller chose to ignore (a background job's SIGINT, the
    // SIGHUP of nohup) stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int StopSignal() noexcept { return stop_signal; }

bool InputReady() noexcept {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (true) {
    const int ready = ::poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

std::string_view DefaultSeparatorsText() noexcept {
  return "Separators, by default those of the locale named by LC_ALL, LC_NUMERIC or\n"
         "LANG (\".\" and \",\" when it cannot be loaded):\n";
}

long ReadInput(char* buffer, std::size_t size) noexcept {
  while (true) {
    if (stop_signal != 0) {
      errno = EINTR;
      return -1;
    }
    std::array<pollfd, 2> waits{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{wake_pipe[0], POLLIN, 0}};
    const int ready = ::poll(waits.data(), waits.size(), -1);
    if (ready < 0 && errno == EINTR) continue;
    // Woken by a stop signal; a poll that failed leaves the waiting to read.
    if (ready > 0 && waits[0].revents == 0) continue;
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return long(got);
  }
}

}  // namespace luntram::cli

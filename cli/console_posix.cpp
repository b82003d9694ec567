// POSIX: arguments and streams are bytes already; UTF-8 passes unchanged.
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console.h"

namespace luntram::cli {

void PrepareStandardStreams() noexcept {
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

std::string_view DefaultSeparatorsText() noexcept {
  return "Separators, by default those of the locale named by LC_ALL, LC_NUMERIC or\n"
         "LANG (\".\" and \",\" when it cannot be loaded):\n";
}

long ReadInput(char* buffer, std::size_t size) noexcept {
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return long(got);
  }
}

}  // namespace luntram::cli

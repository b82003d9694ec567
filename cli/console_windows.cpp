// Windows: the command line is UTF-16 and the ANSI code page can be anything,
// so the arguments come from the wide command line; a console gets UTF-16
// through WriteConsoleW, and pipes and files get the UTF-8 bytes unchanged.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "console.h"
#include "luntram/utf.h"

namespace luntram::cli {
namespace {

bool WriteConsole(HANDLE console, std::string_view text) {
  // Ill-formed UTF-8 becomes U+FFFD, as the console cannot show raw bytes.
  const std::wstring wide = Utf16<wchar_t>(text);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
    if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

// A Ctrl+C that cuts a console read short may reach its handler after the
// read has returned; an empty read waits this long for it.
constexpr DWORD kConsoleStopGraceMs = 100;

std::atomic<int> stop_signal{0};
// Set once a stop signal came; null until the reader below runs.
HANDLE stop_event = nullptr;

// Standard input is read on a thread of its own, so that a stop ends the
// wait for input that may never come: the program ends with that read still
// waiting. Its buffer is never freed, since that read may yet fill it.
struct Reader {
  HANDLE asked = nullptr;
  HANDLE done = nullptr;
  char* buffer = nullptr;
  DWORD capacity = 0;
  DWORD size = 0;
  long got = 0;
  int error = 0;
};
Reader reader;

HANDLE InputHandle() noexcept { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))); }

// The bytes as they are, as a binary-mode _read gives them.
long ReadBytes(char* buffer, DWORD size, int& error) noexcept {
  DWORD got = 0;
  if (ReadFile(InputHandle(), buffer, size, &got, nullptr)) return long(got);
  const DWORD failure = GetLastError();
  if (failure == ERROR_BROKEN_PIPE) return 0;  // the writer closed its end
  error = failure == ERROR_INVALID_HANDLE ? EBADF : EIO;
  return -1;
}

DWORD WINAPI ReadForMainThread(LPVOID) {
  while (WaitForSingleObject(reader.asked, INFINITE) == WAIT_OBJECT_0) {
    reader.got = ReadBytes(reader.buffer, reader.size, reader.error);
    SetEvent(reader.done);
  }
  return 0;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  stop_signal = event == CTRL_C_EVENT ? SIGINT : SIGBREAK;
  SetEvent(stop_event);
  return TRUE;
}

bool ConsoleInput() noexcept {
  DWORD mode;
  return GetConsoleMode(InputHandle(), &mode) != 0;
}

}  // namespace

void PrepareStandardStreams() noexcept {
  // Bytes as they are: no "\r\n" for "\n" in pipes and files, and no end
  // of input at a Ctrl+Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> args;
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide.get()[i]));
  return args;
}

bool WriteAll(StandardStream stream, std::string_view text) {
  const int fd = _fileno(stream == StandardStream::Output ? stdout : stderr);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
    return WriteConsole(handle, text);
  while (!text.empty()) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX));
    const int written = _write(fd, text.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool IsTerminal(StandardStream stream) noexcept {
  return _isatty(_fileno(stream == StandardStream::Output ? stdout : stderr)) != 0;
}

void CatchStopSignals() noexcept {
  const HANDLE events[] = {CreateEventW(nullptr, TRUE, FALSE, nullptr),
                           CreateEventW(nullptr, FALSE, FALSE, nullptr),
                           CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  const HANDLE thread = std::find(std::begin(events), std::end(events), nullptr) == std::end(events)
                            ? CreateThread(nullptr, 0, ReadForMainThread, nullptr, 0, nullptr)
                            : nullptr;
  if (thread == nullptr) {
    // Reads as before, and Ctrl+C ends the program as before.
    for (const HANDLE event : events)
      if (event != nullptr) CloseHandle(event);
    return;
  }
  CloseHandle(thread);
  stop_event = events[0];
  reader.asked = events[1];
  reader.done = events[2];
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

int StopSignal() noexcept { return stop_signal; }

bool InputReady() noexcept {
  const HANDLE input = InputHandle();
  switch (GetFileType(input)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      // A closed pipe's read returns at once; a pipe that cannot be peeked
      // at (Wine's own pipes) may wait.
      DWORD available = 0;
      if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return available > 0;
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    default:  // a console waits for its user
      return false;
  }
}

std::string_view DefaultSeparatorsText() noexcept {
  return "Separators, by default the decimal and digit grouping symbols of the user's\n"
         "regional settings (\".\" and \",\" for one longer than a character):\n";
}

long ReadInput(char* buffer, std::size_t size) noexcept {
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
  int error = 0;
  if (stop_event == nullptr) {
    const long got = ReadBytes(buffer, chunk, error);
    errno = error;
    return got;
  }
  if (stop_signal != 0) {
    errno = EINTR;
    return -1;
  }
  if (reader.capacity < chunk) {
    reader.buffer = new (std::nothrow) char[chunk];
    if (reader.buffer == nullptr) {
      reader.capacity = 0;
      errno = ENOMEM;
      return -1;
    }
    reader.capacity = chunk;
  }
  reader.size = chunk;
  reader.error = 0;
  SetEvent(reader.asked);
  const HANDLE waits[] = {reader.done, stop_event};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
    errno = EINTR;
    return -1;
  }
  if (reader.got <= 0 && ConsoleInput()) WaitForSingleObject(stop_event, kConsoleStopGraceMs);
  if (reader.got > 0) std::memcpy(buffer, reader.buffer, std::size_t(reader.got));
  errno = reader.error;
  return reader.got;
}

}  // namespace luntram::cli

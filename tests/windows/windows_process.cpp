/*
 * Starts a child process, collects what it writes to standard output and standard error, and
 * returns both with its exit code. RunChild prepares the pipes, the quoted command line and the
 * environment block before the start. Afterwards it closes its own write ends, reads both pipes to
 * their end, and only then waits for the process and asks for its code. Handle closes what was
 * opened on every way out, including the exceptions Fail throws.
 */
#include "windows_process.h"

#include <windows.h>

#include <stdexcept>
#include <thread>
#include <utility>

namespace luntram::windows_test {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(GetLastError()));
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // The swap passes the old handle to the expiring source, whose destructor closes it.
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Handle() { Close(); }
  HANDLE Get() const { return handle_; }
  // For calls that write a new handle; the object must be empty, or the handle it held is lost
  // unclosed.
  HANDLE* Out() { return &handle_; }
  void Close() {
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, while an unset handle is null; neither
    // may be closed. Nulling the field afterwards makes a second Close, such as the destructor's,
    // do nothing.
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The write end is inherited by the child; the read end stays ours.
struct Pipe {
  Pipe() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(read.Out(), write.Out(), &inherit, 0)) Fail("CreatePipe");
    if (!SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0)) Fail("SetHandleInformation");
  }
  Handle read;
  Handle write;
};

std::string ReadToEnd(HANDLE handle) {
  std::string text;
  char buffer[4096];
  DWORD got;
  // Once the last write end is closed and the pipe is empty, ReadFile fails with
  // ERROR_BROKEN_PIPE, which is the normal end here.
  while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

// The parent's environment block with `extra` appended.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
  std::wstring block;
  const LPWCH current = GetEnvironmentStringsW();
  // Each entry ends in a null and an empty entry ends the block, hence the extra null appended
  // last.
  for (const wchar_t* entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
    block += entry;
    block += L'\0';
  }
  FreeEnvironmentStringsW(current);
  for (const std::string& entry : extra) {
    block += Widen(entry);
    block += L'\0';
  }
  block += L'\0';
  return block;
}

}  // namespace

std::wstring Widen(const std::string& utf8) {
  // MultiByteToWideChar treats a length of zero as an error.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// Backslashes count only before a quote: 2n + 1 of them give n and a quote.
std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument has to become a pair of quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // For a\"b the one backslash becomes three before the quote, which the child reads as one
    // backslash and a literal quote.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Backslashes at the end stand before the closing quote, so they are doubled: one becomes two,
  // and the quote still closes the argument.
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

ChildResult RunChild(const ChildRun& run) {
  Pipe out;
  Pipe err;

  const std::wstring program = Widen(run.program);
  std::wstring command_line = QuoteArgument(program);
  for (const std::string& arg : run.args) command_line += L" " + QuoteArgument(Widen(arg));
  std::wstring environment = EnvironmentBlock(run.extra_env);

  Handle read_only;
  if (run.stdout_target == Stdout::ReadOnly) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    read_only = Handle(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr));
    if (read_only.Get() == INVALID_HANDLE_VALUE) Fail("CreateFileW NUL");
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = run.stdout_target == Stdout::ReadOnly ? read_only.Get() : out.write.Get();
  startup.hStdError = err.write.Get();
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  // Inheritance must be on for the child to receive the standard handles.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr,
                      &startup, &process))
    Fail("CreateProcessW");
  Handle process_handle(process.hProcess);
  Handle thread_handle(process.hThread);
  // While the parent holds a write end, the pipe never reports its end and ReadToEnd would block
  // for good.
  out.write.Close();
  err.write.Close();

  ChildResult result;
  // Both pipes at once, so that neither can fill up.
  std::thread err_reader([&] { result.err = ReadToEnd(err.read.Get()); });
  result.out = ReadToEnd(out.read.Get());
  // The thread writes into `result`, so it must finish before that is returned.
  err_reader.join();
  // Before the process ends, GetExitCodeProcess succeeds with STILL_ACTIVE instead of a real code.
  WaitForSingleObject(process_handle.Get(), INFINITE);
  DWORD code;
  if (!GetExitCodeProcess(process_handle.Get(), &code)) Fail("GetExitCodeProcess");
  result.exit_code = code;
  return result;
}

}  // namespace luntram::windows_test

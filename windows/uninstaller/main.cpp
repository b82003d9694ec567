// uninstall.exe, the program that the uninstall entry names: it runs the
// uninstaller (uninstall-worker.exe, beside it) from a copy in a temporary
// folder, waits for it and ends with its exit code, so that whoever started
// it (Apps & Features, or a script with the entry's QuietUninstallString)
// sees it end only once everything is removed. The copy is needed because a
// running program's file cannot be deleted; this program's own file can
// still be moved away, and the worker does so. The uninstaller of NSIS
// cannot be this program itself: it keeps its own file open while it runs,
// which no program can then move.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <string>
#include <string_view>

namespace {

// The worker's own codes are passed on as they are; these are ours.
constexpr DWORD kExitCannotStart = 2;

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// Whether the command line holds /S, NSIS's switch for a silent run.
bool SilentRequested() {
  int count = 0;
  LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  bool silent = false;
  for (int i = 1; i < count; ++i) silent = silent || std::wstring_view(arguments[i]) == L"/S";
  LocalFree(arguments);
  return silent;
}

// A new folder of our own under the temporary folder.
std::wstring MakeTemporaryFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH + 1, temp) == 0) return {};
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(temp) + L"luntram-uninstall-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

DWORD Fail(bool silent, const std::wstring& what) {
  if (!silent) {
    const std::wstring text = L"Luntram cannot be removed: " + what + L" (error " +
                              std::to_wstring(GetLastError()) + L").";
    MessageBoxW(nullptr, text.c_str(), L"Luntram", MB_OK | MB_ICONERROR);
  }
  return kExitCannotStart;
}

DWORD RunWorker() {
  const bool silent = SilentRequested();
  const std::wstring folder = FolderOf(ModulePath());
  const std::wstring worker = folder + L"\\uninstall-worker.exe";
  const std::wstring temporary = MakeTemporaryFolder();
  if (temporary.empty()) return Fail(silent, L"no temporary folder");
  const std::wstring copy = temporary + L"\\uninstall-worker.exe";
  if (!CopyFileW(worker.c_str(), copy.c_str(), TRUE)) {
    RemoveDirectoryW(temporary.c_str());
    return Fail(silent, worker + L" cannot be copied");
  }
  // /D= names the installed folder and must come last, unquoted.
  std::wstring command = L"\"" + copy + L"\" " + (silent ? L"/S " : L"") + L"/WORKER /D=" + folder;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD code = kExitCannotStart;
  if (CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     temporary.c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    if (!GetExitCodeProcess(process.hProcess, &code)) code = kExitCannotStart;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    code = Fail(silent, copy + L" cannot be started");
  }
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(temporary.c_str());
  return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return int(RunWorker()); }

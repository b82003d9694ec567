// The window program: start-up, the message loop until the window is closed,
// and the start-up failure box.
#include <windows.h>

#include <exception>
#include <string>

#include "application.h"
#include "dpi.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace {

constexpr int kStartupFailureExitCode = 1;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
  luntram::InitFloatingPoint();
  luntram::LoadRegionalSeparators();
  luntram::win::EnablePerMonitorDpiAwareness();
  std::wstring program_path;
  try {
    program_path = luntram::win::ProgramFilePath();
    luntram::win::TApplication application(program_path);
    application.CreateForm();
    return application.Run(show_command);
  } catch (...) {
    luntram::win::PresentMessageBox(
        luntram::win::StartupFailureBox(std::current_exception(), program_path));
    return kStartupFailureExitCode;
  }
}

// The window program: start-up, the message loop until the window is closed,
// and the start-up failure box.
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Unit1.h"
#include "app_text.h"
#include "application.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace {

using luntram::ui::TApplication;

constexpr int kStartupFailureExitCode = 1;

std::string g_module_name;
QtMessageHandler g_default_message_handler = nullptr;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Without a window the start-up failure text goes to the error stream.
void WriteStartupFailure(std::exception_ptr failure) {
  const std::string text =
      luntram::ui::StartupFailureText(luntram::ui::DescribeFailure(failure), g_module_name);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// Qt ends the process with abort() after a fatal message, which it gives when
// no platform plugin starts (an X display that cannot be reached, say). While
// the application object is being made such a message is a start-up failure.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type != QtFatalMsg) {
    g_default_message_handler(type, context, message);
    return;
  }
  // Qt's text ends in a line break; trimmed, it ends in its own period.
  WriteStartupFailure(
      std::make_exception_ptr(luntram::ui::EPlatformError(message.trimmed().toStdString())));
  std::_Exit(kStartupFailureExitCode);
}

int RunProgram(int& argc, char** argv) {
  g_default_message_handler = qInstallMessageHandler(StartupMessageHandler);
  TApplication application(argc, argv);
  qInstallMessageHandler(g_default_message_handler);
  try {
    application.CreateForm(Form1);
    return application.Run();
  } catch (...) {
    application.ShowStartupFailure(std::current_exception());
    return kStartupFailureExitCode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  luntram::InitFloatingPoint();
  luntram::LoadRegionalSeparators();
  g_module_name =
      luntram::ui::FileNameOf(luntram::ui::ProgramFilePath(argc > 0 ? argv[0] : nullptr))
          .toStdString();
  try {
    if (const auto reason = luntram::ui::MissingDisplay(
            Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"), Environment("WAYLAND_DISPLAY")))
      throw luntram::ui::EPlatformError(*reason);
    return RunProgram(argc, argv);
  } catch (...) {
    // No application object, or it failed before it could show a box.
    WriteStartupFailure(std::current_exception());
    return kStartupFailureExitCode;
  }
}

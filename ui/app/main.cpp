// The window program: start-up, the message loop until the window is closed,
// and the start-up failure box.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Qt's messages while the application object is being made, held back: if
// the platform cannot start, the start-up failure text alone says why.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> g_held_messages;
// The display that Qt's X11 plugin could not connect to, if it said so.
std::optional<std::string> g_unopened_display;

void ReleaseHeldMessages() {
  for (const HeldMessage& held : g_held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
    g_default_message_handler(held.type, context, held.text);
  }
  g_held_messages.clear();
}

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
  constexpr QStringView kConnectFailure = u"could not connect to display";
  if (type != QtFatalMsg) {
    const QByteArray category(context.category != nullptr ? context.category : "");
    if (category == "qt.qpa.xcb" && message.startsWith(kConnectFailure))
      g_unopened_display = message.mid(kConnectFailure.size()).trimmed().toStdString();
    g_held_messages.push_back({type, category, message});
    return;
  }
  // When the display could not be opened, Qt's messages about its platform
  // plugin only follow from that: the text below says it all.
  if (g_unopened_display) g_held_messages.clear();
  ReleaseHeldMessages();
  WriteStartupFailure(std::make_exception_ptr(luntram::ui::EPlatformError(
      luntram::ui::PlatformFailureMessage(message.toStdString(), g_unopened_display))));
  std::_Exit(kStartupFailureExitCode);
}

// While the application object is being made.
class StartupMessages {
 public:
  StartupMessages() { g_default_message_handler = qInstallMessageHandler(StartupMessageHandler); }
  ~StartupMessages() {
    qInstallMessageHandler(g_default_message_handler);
    ReleaseHeldMessages();
  }
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;
};

std::unique_ptr<TApplication> MakeApplication(int argc, char** argv) {
  const StartupMessages held;
  return std::make_unique<TApplication>(argc, argv);
}

int RunProgram(int argc, char** argv) {
  const std::unique_ptr<TApplication> application = MakeApplication(argc, argv);
  try {
    application->CreateForm(Form1);
    return application->Run();
  } catch (...) {
    application->ShowStartupFailure(std::current_exception());
    return kStartupFailureExitCode;
  }
}

}  // namespace

#if defined(__GLIBC__)
// glibc's own initial mapping threshold.
constexpr int kLargeBlock = 128 * 1024;
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // A text of a megabyte in the entry takes blocks of megabytes, and glibc
  // raises its mapping threshold after the first such block is freed: the
  // next ones would come from the heap, whose top stays with the program.
  // A fixed threshold gives every large block its own mapping, handed back
  // to the system when the text is replaced.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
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

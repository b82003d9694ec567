// The texts of the program that need no window: the application title, the
// start-up failure text and what the boxes say about a failure object.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

#include "luntram/application_text.h"
#include "luntram/errors.h"

namespace luntram::ui {

using luntram::DescribeFailure;
using luntram::FailureDescription;
using luntram::kStartupFailureTitle;
using luntram::kUnknownFailureAddress;
using luntram::StartupFailureText;

// The longest application title, in characters (Unicode code points).
inline constexpr qsizetype kMaxTitleLength = qsizetype(luntram::kMaxTitleLength);

// The application title (luntram::ApplicationTitle) from a path whose names
// are separated by "/", lowered by Qt's case mapping.
QString ApplicationTitle(QStringView program_path);

// The program file's full path as the system knows it (/proc/self/exe),
// or `argv0` when that cannot be read.
QString ProgramFilePath(const char* argv0);

// What follows the last "/" of `path`.
QString FileNameOf(QStringView path);

// A failure outside the ladder: the windowing system could not be reached.
class EPlatformError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EPlatformError"; }
};

// The message of a start-up failure in Qt's platform start-up, on one line:
// that the display could not be opened when Qt could not connect to
// `unopened_display`, else Qt's fatal message without its advice to
// reinstall the program, its line breaks made spaces.
std::string PlatformFailureMessage(std::string_view fatal_message,
                                   std::optional<std::string_view> unopened_display);

// Why the window cannot be shown for want of a display, or nothing. The
// arguments are QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (empty when
// unset). Qt ends the process with abort() when its platform cannot start,
// so this is asked before the application object exists.
std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view wayland_display);

}  // namespace luntram::ui

// The texts of the program that need no window: the application title, the
// start-up failure text and what the boxes say about a failure object.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "luntram/errors.h"

namespace luntram::ui {

// The longest application title, in characters (Unicode code points).
inline constexpr qsizetype kMaxTitleLength = 255;

// The title from the program file's path: the name after the last "/", cut
// at its first dot, every character after the first in lower case; at most
// kMaxTitleLength characters.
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

struct FailureDescription {
  std::string class_name;
  // Empty for an object not derived from Exception.
  std::string message;
  bool is_exception = false;
};

// Class name and message of a failure object: ClassName() and Message() for
// an Exception, the C++ type name and no message for any other object.
FailureDescription DescribeFailure(std::exception_ptr failure);

// C++ exceptions carry no address of the throwing instruction, so the
// start-up failure text shows this one.
inline constexpr std::uint32_t kUnknownFailureAddress = 0;

inline constexpr std::string_view kStartupFailureTitle = "Application Error";

// "Exception <class> in module <module> at <8 hex digits>.\r\n<message>[.]\r\n";
// the period follows a non-empty message unless it already ends in one.
std::string StartupFailureText(std::string_view class_name, std::string_view module_name,
                               std::uint32_t address, std::string_view message);
std::string StartupFailureText(const FailureDescription& failure, std::string_view module_name);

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

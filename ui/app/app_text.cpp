#include "app_text.h"

#include <cxxabi.h>

#include <QFile>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

namespace luntram::ui {
namespace {

constexpr char16_t kPathSeparator = u'/';

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The platform names of QT_QPA_PLATFORM ("xcb", "wayland;xcb",
// "offscreen:fontengine=freetype") that need DISPLAY or WAYLAND_DISPLAY.
std::optional<std::string> MissingDisplayFor(std::string_view platform, bool has_display,
                                             bool has_wayland_display) {
  const std::string_view name = platform.substr(0, platform.find(':'));
  if (name.empty() && !has_display && !has_wayland_display)
    return "No display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (name == "xcb" && !has_display) return "No display: DISPLAY is not set";
  if (name.starts_with("wayland") && !has_wayland_display)
    return "No display: WAYLAND_DISPLAY is not set";
  return std::nullopt;
}

// Runs of blanks and control characters (line breaks included) become one
// space, so that the text is one line; none at either end.
std::string OneLine(std::string_view text) {
  std::string line;
  bool blank = false;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= 0x20 || code == 0x7F) {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

}  // namespace

QString ApplicationTitle(QStringView program_path) {
  QStringView name = program_path.mid(program_path.lastIndexOf(kPathSeparator) + 1);
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name = name.left(dot);
  // Code points, so that a character outside the basic plane is lowered and
  // counted as one and never split.
  QList<uint> characters = name.toUcs4();
  if (characters.size() > kMaxTitleLength) characters.resize(kMaxTitleLength);
  for (qsizetype i = 1; i < characters.size(); ++i)
    characters[i] = static_cast<uint>(QChar::toLower(static_cast<char32_t>(characters[i])));
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                           characters.size());
}

QString ProgramFilePath(const char* argv0) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return QFile::decodeName(program.c_str());
  return argv0 != nullptr ? QFile::decodeName(argv0) : QString();
}

QString FileNameOf(QStringView path) {
  return path.mid(path.lastIndexOf(kPathSeparator) + 1).toString();
}

FailureDescription DescribeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), true};
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type != nullptr ? DemangledName(*type) : std::string("unknown"), {}, false};
  }
}

std::string StartupFailureText(std::string_view class_name, std::string_view module_name,
                               std::uint32_t address, std::string_view message) {
  constexpr std::size_t kAddressDigits = 8;
  char address_text[kAddressDigits + 1];
  std::snprintf(address_text, sizeof address_text, "%08X", static_cast<unsigned>(address));
  std::string text = "Exception ";
  text.append(class_name).append(" in module ").append(module_name);
  text.append(" at ").append(address_text).append(".\r\n").append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  text += "\r\n";
  return text;
}

std::string StartupFailureText(const FailureDescription& failure, std::string_view module_name) {
  return StartupFailureText(failure.class_name, module_name, kUnknownFailureAddress,
                            failure.message);
}

std::string PlatformFailureMessage(std::string_view fatal_message,
                                   std::optional<std::string_view> unopened_display) {
  if (unopened_display)
    return "The display \"" + OneLine(*unopened_display) + "\" could not be opened";
  // Qt's advice misleads: the program is whole; its platform failed to start.
  constexpr std::string_view kAdvice = "Reinstalling the application may fix this problem.";
  std::string message(fatal_message);
  if (const std::size_t at = message.find(kAdvice); at != std::string::npos)
    message.erase(at, kAdvice.size());
  return OneLine(message);
}

std::optional<std::string> MissingDisplay(std::string_view platform, std::string_view display,
                                          std::string_view wayland_display) {
  // A list ("wayland;xcb") falls back from one entry to the next: one that
  // can start is enough.
  std::optional<std::string> first_reason;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = platform.find(';', start);
    const std::optional<std::string> reason = MissingDisplayFor(
        platform.substr(start, end - start), !display.empty(), !wayland_display.empty());
    if (!reason) return std::nullopt;
    if (!first_reason) first_reason = reason;
    if (end == std::string_view::npos) return first_reason;
    start = end + 1;
  }
}

}  // namespace luntram::ui

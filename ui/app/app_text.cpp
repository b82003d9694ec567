#include "app_text.h"

#include <QFile>
#include <QList>
#include <filesystem>

namespace luntram::ui {
namespace {

constexpr char16_t kPathSeparator = u'/';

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
  // Code points, so that a character outside the basic plane is lowered and
  // counted as one and never split.
  const QList<uint> path = program_path.toUcs4();
  const std::u32string title = luntram::ApplicationTitle(
      std::u32string_view(reinterpret_cast<const char32_t*>(path.constData()),
                          std::size_t(path.size())),
      char32_t(kPathSeparator), [](char32_t c) { return char32_t(QChar::toLower(c)); });
  return QString::fromUcs4(title.data(), qsizetype(title.size()));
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

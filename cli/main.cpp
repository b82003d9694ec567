// luntram-ladder: the ladder command of the window, run from a shell.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console.h"
#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "options.h"
#include "output.h"
#include "recording_window.h"

namespace luntram::cli {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;
constexpr int kExitBadUsage = 2;
constexpr int kExitOutputFailed = 3;

constexpr std::string_view kProgramName = "luntram-ladder";

// Nothing is left to report a failing standard error to.
void WriteError(std::string_view text) { static_cast<void>(WriteAll(StandardStream::Error, text)); }

// Standard output, with a failed write reported rather than lost silently.
bool WriteOutput(std::string_view text) {
  if (WriteAll(StandardStream::Output, text)) return true;
  WriteError(std::string(kProgramName) + ": cannot write standard output: " + std::strerror(errno) +
             "\n");
  return false;
}

void ApplySeparatorOverrides(const RunRequest& request) {
  NumberFormat format = CurrentNumberFormat();
  if (request.decimal_separator) format.decimal = *request.decimal_separator;
  if (request.thousand_separator) format.thousand = *request.thousand_separator;
  SetRegionalSeparators(format);
}

int Run(const RunRequest& request) {
  ApplySeparatorOverrides(request);
  RecordingWindow window(request.inputs);
  std::optional<std::string> error;
  try {
    RunLadderCommand(window);
  } catch (const Exception& failure) {
    error = ErrorBoxText(failure.Message());
  }
  const bool written = WriteOutput(RenderOutput(request.form, window, error));
  if (error) WriteError(*error + "\n");
  if (!written) return kExitOutputFailed;
  return error ? kExitCommandFailed : kExitDone;
}

int Dispatch(const CommandLine& command_line) {
  if (const auto* request = std::get_if<RunRequest>(&command_line)) return Run(*request);
  if (std::holds_alternative<HelpRequest>(command_line))
    return WriteOutput(HelpText()) ? kExitDone : kExitOutputFailed;
  if (std::holds_alternative<VersionRequest>(command_line))
    return WriteOutput(std::string(kProgramName) + " " + LUNTRAM_VERSION + "\n")
               ? kExitDone
               : kExitOutputFailed;
  WriteError(std::string(kProgramName) + ": " + std::get<UsageError>(command_line).reason + "\n" +
             std::string(UsageText()));
  return kExitBadUsage;
}

}  // namespace
}  // namespace luntram::cli

int main(int argc, char** argv) {
  luntram::InitFloatingPoint();
  luntram::LoadRegionalSeparators();
  luntram::cli::PrepareStandardStreams();
  const std::vector<std::string> utf8_args = luntram::cli::Utf8Arguments(argc, argv);
  std::vector<const char*> args;
  for (const std::string& arg : utf8_args) args.push_back(arg.c_str());
  return luntram::cli::Dispatch(luntram::cli::ParseCommandLine(args));
}

// luntram-ladder: the ladder command of the window, run from a shell.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch.h"
#include "console.h"
#include "escape.h"
#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "luntram/shipped_text.h"
#include "luntram/table_exports.h"
#include "luntram/what_if_report.h"
#include "options.h"
#include "output.h"
#include "recording_window.h"
#include "what_if_output.h"

namespace luntram::cli {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;
constexpr int kExitBadUsage = 2;
constexpr int kExitOutputFailed = 3;
// Plus the number of the signal that stopped a batch, as a shell reports a
// program the signal ended.
constexpr int kExitSignalBase = 128;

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

// Seconds on a monotonic clock.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// "N sets, F failed" on one terminal line, rewritten in place: from one
// second into a run, at most four times a second.
class Progress {
 public:
  explicit Progress(bool shown) : shown_(shown), start_(Now()), last_(start_) {}
  void Update(const BatchRunner& runner) {
    if (!shown_) return;
    const double now = Now();
    if (now - start_ < kDelay || now - last_ < kInterval) return;
    last_ = now;
    Show(runner);
  }
  void End(const BatchRunner& runner) {
    if (!printed_) return;
    Show(runner);
    WriteError("\n");
  }

 private:
  static constexpr double kDelay = 1.0;
  static constexpr double kInterval = 0.25;

  void Show(const BatchRunner& runner) {
    printed_ = true;
    WriteError("\r" + std::string(kProgramName) + ": " + std::to_string(runner.Sets()) + " sets, " +
               std::to_string(runner.Failed()) + " failed");
  }

  bool shown_;
  bool printed_ = false;
  double start_;
  double last_;
};

int FeedBatch(BatchRunner& runner, Progress& progress) {
  constexpr std::size_t kReadSize = 1 << 20;
  std::string buffer(kReadSize, '\0');
  while (true) {
    // A program that waits for the answers to what it wrote gets them
    // before this one waits in turn; a file or a busy pipe never waits.
    if (!InputReady() && !runner.Flush()) {
      progress.End(runner);
      return kExitOutputFailed;
    }
    const long got = ReadInput(buffer.data(), buffer.size());
    if (const int signal = StopSignal(); signal != 0) {
      // Every finished line goes out; a line not yet complete is dropped.
      const bool written = runner.Flush();
      progress.End(runner);
      return written ? kExitSignalBase + signal : kExitOutputFailed;
    }
    if (got < 0) {
      const int error = errno;
      static_cast<void>(runner.Finish());
      progress.End(runner);
      WriteError(std::string(kProgramName) +
                 ": cannot read standard input: " + std::strerror(error) + "\n");
      return kExitOutputFailed;
    }
    if (got == 0) break;
    if (!runner.Feed(std::string_view(buffer.data(), std::size_t(got)))) {
      progress.End(runner);
      return kExitOutputFailed;
    }
    progress.Update(runner);
  }
  const bool written = runner.Finish();
  progress.End(runner);
  if (!written) return kExitOutputFailed;
  return runner.Failed() != 0 ? kExitCommandFailed : kExitDone;
}

int RunBatch(const form::WhatIfPlan& plan) {
  BatchRunner runner([](std::string_view block) { return WriteOutput(block); }, plan);
  Progress progress(IsTerminal(StandardStream::Error));
  CatchStopSignals();
  try {
    return FeedBatch(runner, progress);
  } catch (const std::bad_alloc&) {
    // A set that runs out of memory is answered in its line; this is the
    // input itself. The lines finished go out, and the note needs no memory.
    static_cast<void>(runner.Flush());
    WriteError(kProgramName);
    WriteError(": not enough memory to read standard input\n");
    return kExitOutputFailed;
  }
}

// A reason can quote an argument, which may hold any byte.
int ReportBadUsage(const std::string& reason) {
  WriteError(std::string(kProgramName) + ": " + Escaped(reason) + "\n" + std::string(UsageText()));
  return kExitBadUsage;
}

// The what-if ladder, the money figures and the two files.
int RunWhatIfForm(const RunRequest& request, const form::WhatIfPlan& plan) {
  const InputTexts& in = request.inputs;
  const form::WhatIfReport report =
      form::RunWhatIf({in.entry, in.lot, in.direction, in.pips}, plan);
  if (request.form == OutputForm::Orders && report.completed) {
    // Orders a platform would refuse in part are not written at all.
    if (auto problem = form::OrdersProblem(report.ladder, plan.order_digits, plan.lot_step)) {
      WriteError(Escaped(*problem) + "\n");
      return kExitCommandFailed;
    }
  }
  const bool written = WriteOutput(RenderWhatIf(request.form, report, plan, request.bom));
  if (report.error) WriteError(Escaped(*report.error) + "\n");
  if (!written) return kExitOutputFailed;
  return report.error ? kExitCommandFailed : kExitDone;
}

int Run(RunRequest request) {
  const NumberFormat format = EffectiveNumberFormat(request, CurrentNumberFormat());
  // A locale's own pair is the user's setting; only a pair the command line
  // helped to make is refused.
  if (request.decimal_separator || request.thousand_separator) {
    if (auto problem = SeparatorPairProblem(format)) return ReportBadUsage(*problem);
  }
  SetRegionalSeparators(format);
  // The options' numbers are read with the separators just put in force.
  auto read = form::ReadWhatIfPlan(request.what_if);
  if (const auto* problem = std::get_if<form::SettingProblem>(&read))
    return ReportBadUsage(problem->message);
  const form::WhatIfPlan& plan = std::get<form::WhatIfPlan>(read);
  if (request.form == OutputForm::Trace && !plan.WindowCommand())
    return ReportBadUsage(
        "--trace follows the window's own command: eight levels of doubled lots "
        "a step of 50 pips apart, without --contract, --leverage, --balance, --commission, "
        "--swap, --nights, --rate or --stop-out");
  if (request.batch) return RunBatch(plan);
  if (!request.entry_given)
    request.inputs.entry = LocalizeShippedNumber(form::ShippedEntry(), format.decimal);
  const bool new_form = request.form == OutputForm::Csv || request.form == OutputForm::Orders;
  if (!plan.WindowCommand() || new_form) return RunWhatIfForm(request, plan);
  RecordingWindow window(request.inputs, request.form == OutputForm::Trace);
  std::optional<std::string> error;
  try {
    RunLadderCommand(window);
  } catch (const Exception& failure) {
    error = ErrorBoxText(failure.Message());
  }
  const bool written = WriteOutput(RenderOutput(request.form, window, error));
  if (error) WriteError(Escaped(*error) + "\n");
  // Scripts that run it bare keep their table and exit code; a person is told why it is empty.
  if (!request.input_given) WriteError(NoInputText());
  if (!written) return kExitOutputFailed;
  return error ? kExitCommandFailed : kExitDone;
}

int Dispatch(const CommandLine& command_line) {
  if (const auto* request = std::get_if<RunRequest>(&command_line)) return Run(*request);
  if (std::holds_alternative<HelpRequest>(command_line))
    return WriteOutput(HelpText(DefaultSeparatorsText())) ? kExitDone : kExitOutputFailed;
  if (std::holds_alternative<VersionRequest>(command_line))
    return WriteOutput(std::string(kProgramName) + " " + LUNTRAM_VERSION + "\n")
               ? kExitDone
               : kExitOutputFailed;
  return ReportBadUsage(std::get<UsageError>(command_line).reason);
}

}  // namespace
}  // namespace luntram::cli

int main(int argc, char** argv) {
  // First, before loading the locale opens a file.
  luntram::cli::PrepareStandardStreams();
  luntram::InitFloatingPoint();
  luntram::LoadRegionalSeparators();
  const std::vector<std::string> utf8_args = luntram::cli::Utf8Arguments(argc, argv);
  std::vector<const char*> args;
  for (const std::string& arg : utf8_args) args.push_back(arg.c_str());
  return luntram::cli::Dispatch(luntram::cli::ParseCommandLine(args));
}

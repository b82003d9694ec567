// The page's side of the ladder command: it holds what the page shows of the
// inputs and the panels, runs the command against them, and hands back what
// changed, which the page's script only paints.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/failure_box.h"
#include "luntram/form_description.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "luntram/stale_cells.h"

namespace luntram::web {

using PanelSet = std::bitset<kLastPanel + 1>;

// The number in a panel's name ("Panel13": 13).
int PanelNumber(const form::Control& panel);

// What one command changed.
struct CommandResult {
  PanelSet captioned;                       // panels given a caption
  PanelSet revealed;                        // panels shown for the first time
  PanelSet restyled;                        // cells whose dimming changed; IsStale tells how
  std::optional<form::FailureBox> failure;  // its text as the box displays it
};

class PageWindow final : public form::TableWindow {
 public:
  // Loads the user's separators. `module_path`: the path of the WebAssembly module, the program
  // file of the page; the application title and the failure texts name it.
  explicit PageWindow(std::string_view module_path);

  const std::string& ApplicationTitle() const noexcept { return title_; }

  // Runs the command on the given input texts (UTF-8; Edit1, ComboBox1..3),
  // which outlive the call. The result is kept until the next run.
  const CommandResult& Run(std::array<std::string_view, kInputCount> inputs);

  // A panel's caption now (UTF-8).
  std::string_view Caption(int panel) const;
  bool IsShown(int panel) const;
  bool IsStale(int cell) const { return stale_cells_.IsStale(cell); }

  // The whole table as the copy puts it on the clipboard.
  std::string TableText() const;

  // Re-reads the user's separators; true when the decimal one changed.
  bool ReloadSeparators();
  // What a shipped-number input shows after the last reload changed the
  // decimal separator; nothing when `shown` stays.
  std::optional<std::string> Relocalized(const form::Control& control, std::string_view shown,
                                         bool edited) const;

  std::string_view ReadText(Input input) override;
  void SetCaption(int panel, std::string_view text) override;
  void ShowPanel(int panel) override;
  void SetStale(int panel, bool stale) override;

 private:
  std::string module_name_;
  std::string title_;
  std::array<std::string_view, kInputCount> inputs_;
  // In vectors: their assignments are compiled with the module, where the
  // string's are calls into the library.
  std::array<std::vector<char>, kLastPanel + 1> captions_;
  PanelSet shown_;
  form::StaleCells stale_cells_;
  CommandResult result_;
  Separator decimal_;
  Separator previous_decimal_;
};

namespace detail {
// The page's texts are UTF-8; the application title's rule works on code
// points.
std::u32string CodePoints(std::string_view utf8);
std::string Utf8(std::u32string_view code_points);
}  // namespace detail

}  // namespace luntram::web

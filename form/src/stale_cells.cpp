/*
 * Marks the cells from kFirstCell to kLastPanel stale, runs the ladder command through a wrapper
 * that clears the mark of each cell it captions, then clears the marks that remain. The state
 * lives in stale_, and the window is told only of changes, since Set drops a repeated state.
 */
#include "luntram/stale_cells.h"

#include <cassert>
#include <string_view>

namespace luntram::form {
namespace {

constexpr int kFirstCell = EntryCell(1);

// Called only from asserts, which NDEBUG removes; the attribute avoids an unused-function warning
// in that build.
[[maybe_unused]] constexpr bool IsCell(int panel) {
  return panel >= kFirstCell && panel <= kLastPanel;
}

}  // namespace

// Passes the command's calls on, and marks each cell it writes current.
class StaleCells::Tracked final : public LadderWindow {
 public:
  Tracked(TableWindow& window, StaleCells& cells) : window_(window), cells_(cells) {}

  std::string_view ReadText(Input input) override { return window_.ReadText(input); }
  void SetCaption(int panel, std::string_view text) override {
    window_.SetCaption(panel, text);
    cells_.Set(window_, panel, false);
  }
  void ShowPanel(int panel) override { window_.ShowPanel(panel); }

 private:
  TableWindow& window_;
  StaleCells& cells_;
};

void StaleCells::RunCommand(TableWindow& window) {
  for (int cell = kFirstCell; cell <= kLastPanel; ++cell) Set(window, cell, true);
  Tracked tracked(window, *this);
  RunLadderCommand(tracked);
  // Cells the command did not caption are still marked here.
  for (int cell = kFirstCell; cell <= kLastPanel; ++cell) Set(window, cell, false);
}

bool StaleCells::IsStale(int panel) const {
  assert(IsCell(panel));
  return stale_.test(std::size_t(panel));
}

void StaleCells::Set(TableWindow& window, int panel, bool stale) {
  assert(IsCell(panel));
  if (stale_.test(std::size_t(panel)) == stale) return;
  stale_.set(std::size_t(panel), stale);
  window.SetStale(panel, stale);
}

}  // namespace luntram::form

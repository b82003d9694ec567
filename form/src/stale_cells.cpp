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

// Passes the command's calls on, and marks each cell it writes current:
// before its caption changes, so that a window which paints the cell at once
// (a Win32 static control does) asks IsStale of a cell already current.
class StaleCells::Tracked final : public LadderWindow {
 public:
  Tracked(TableWindow& window, StaleCells& cells) : window_(window), cells_(cells) {}

  std::string_view ReadText(Input input) override { return window_.ReadText(input); }
  void SetCaption(int panel, std::string_view text) override {
    assert(IsCell(panel));
    cells_.stale_.reset(std::size_t(panel));
    wrote_ = true;
    window_.SetCaption(panel, text);
  }
  bool Wrote() const { return wrote_; }
  void ShowPanel(int panel) override { window_.ShowPanel(panel); }

 private:
  TableWindow& window_;
  StaleCells& cells_;
  bool wrote_ = false;
};

// The window hears of a cell only when the command has ended, and only when
// the cell changed from what the window showed before: a command that
// completes after one that completed tells it nothing.
bool StaleCells::RunCommand(TableWindow& window) {
  const Cells shown = stale_;
  for (int cell = kFirstCell; cell <= kLastPanel; ++cell) stale_.set(std::size_t(cell));
  Tracked tracked(window, *this);
  try {
    RunLadderCommand(tracked);
  } catch (...) {
    Tell(window, shown);
    throw;
  }
  stale_.reset();
  Tell(window, shown);
  return tracked.Wrote();
}

bool StaleCells::IsStale(int panel) const {
  assert(IsCell(panel));
  return stale_.test(std::size_t(panel));
}

void StaleCells::Tell(TableWindow& window, const Cells& shown) const {
  const Cells changed = stale_ ^ shown;
  for (int cell = kFirstCell; cell <= kLastPanel; ++cell)
    if (changed.test(std::size_t(cell))) window.SetStale(cell, stale_.test(std::size_t(cell)));
}

}  // namespace luntram::form

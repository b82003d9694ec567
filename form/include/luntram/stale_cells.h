// Which result cells show an earlier command's text. A command that fails
// stops where it is and leaves the cells it did not reach as an earlier
// command wrote them; next to its own texts they would read as one ladder.
// Until a command completes, those cells are stale and shown dimmed.
#pragma once

#include <bitset>

#include "luntram/ladder_command.h"

namespace luntram::form {

// The ladder command's window with one more duty: showing a cell as stale.
class TableWindow : public LadderWindow {
 public:
  // panel in 13..36; called once a command has ended, for each cell whose
  // state differs from the one the window was last told (at first: current).
  virtual void SetStale(int panel, bool stale) = 0;
};

class StaleCells {
 public:
  // Runs the ladder command against `window`. Every cell is stale while the
  // command runs until it writes that cell, and none once it completes; a
  // failure escapes with the cells it did not write left stale. Returns
  // whether the completed command wrote the table (false when no direction
  // was chosen and it only revealed it).
  bool RunCommand(TableWindow& window);

  // panel in 13..36
  bool IsStale(int panel) const;

 private:
  class Tracked;
  using Cells = std::bitset<kLastPanel + 1>;
  // Tells the window of each cell whose state is no longer as `shown`.
  void Tell(TableWindow& window, const Cells& shown) const;

  Cells stale_;
};

}  // namespace luntram::form

// The ladder command: four input texts in, twenty-four cell texts out.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "luntram/extended.h"

namespace luntram {

enum class Input { Edit1, ComboBox1, ComboBox2, ComboBox3 };

std::string_view InputName(Input input) noexcept;

inline constexpr int kFirstPanel = 1;
inline constexpr int kLastPanel = 36;
inline constexpr int kLevels = 8;

// Cell panels of row 1..8.
constexpr int EntryCell(int row) noexcept { return row == 1 ? 13 : 14 + row; }
constexpr int LotCell(int row) noexcept { return row == 1 ? 14 : 21 + row; }
constexpr int ProfitCell(int row) noexcept { return row == 1 ? 15 : 28 + row; }

// What the command may do to the window, and nothing more. Calls arrive in
// the command's fixed order; a front end only stores or shows them.
class LadderWindow {
 public:
  virtual ~LadderWindow() = default;
  // The input's whole text in UTF-8, held by the front end: the view stays
  // valid until the next call on the window, so reading costs no copy.
  virtual std::string_view ReadText(Input input) = 0;
  // panel in 13..36
  virtual void SetCaption(int panel, std::string_view text) = 0;
  // panel in 1..36
  virtual void ShowPanel(int panel) = 0;
};

// The price distance between two levels: the extended value nearest to
// 0.0005 (not the double 0.0005 widened).
extern const Extended LevelStep;

// Index 0 holds level 1.
struct LadderState {
  std::array<Extended, kLevels> EntryPrice{};
  std::array<Extended, kLevels> ProfitPrice{};
  Extended ProfitDistance = 0;
  std::array<Extended, kLevels> LotSize{};
};

// Runs the command against `window`. Failures (EConvertError, EOverflow,
// EInvalidOp, EZeroDivide) escape with the cells written so far left in place
// and the reveal skipped.
void RunLadderCommand(LadderWindow& window);

// The unit-level state as the last command left it (read-only, for tests and
// diagnostics).
const LadderState& CurrentLadderState() noexcept;

}  // namespace luntram

// The ladder command: four input texts in, twenty-four cell texts out.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "luntram/extended.h"

namespace luntram {

// The command's inputs: the entry price, the first lot, the direction and
// the profit in pips, in this order everywhere they are counted or listed.
enum class Input { Edit1, ComboBox1, ComboBox2, ComboBox3 };
inline constexpr std::size_t kInputCount = 4;
inline constexpr std::array<Input, kInputCount> kInputs = {Input::Edit1, Input::ComboBox1,
                                                           Input::ComboBox2, Input::ComboBox3};

// The input's place in kInputs (0..kInputCount - 1), for texts kept in an
// array in that order.
constexpr std::size_t InputIndex(Input input) noexcept { return static_cast<std::size_t>(input); }
static_assert(InputIndex(kInputs.front()) == 0 && InputIndex(kInputs.back()) == kInputCount - 1);

// The name of the input's control ("Edit1", ...).
std::string_view InputName(Input input) noexcept;

// The field of `texts` that holds the input's text, for any record of the
// four texts by their meaning (members entry, lot, direction and pips).
template <class Texts>
constexpr auto& InputText(Texts& texts, Input input) noexcept {
  switch (input) {
    case Input::Edit1:
      return texts.entry;
    case Input::ComboBox1:
      return texts.lot;
    case Input::ComboBox2:
      return texts.direction;
    case Input::ComboBox3:
      break;
  }
  return texts.pips;
}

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
  // The command's reveal: panels 1..36 in order, by default one ShowPanel
  // each. A front end that shows nothing overrides it with nothing and saves
  // the 36 calls.
  virtual void ShowPanels();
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

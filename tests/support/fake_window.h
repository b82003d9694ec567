// The ladder command's window without a screen, for every test that runs
// the command: it serves the input texts the test sets, keeps each panel's
// caption, visibility and stale state between commands as a window does,
// and records the command's calls in their order.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "luntram/ladder_command.h"

namespace luntram::test {

struct InputTexts {
  std::string entry = "1,30000";
  std::string lot = "0,01";
  std::string direction = "Buy";
  std::string pips = "50";
};

using Calls = std::vector<std::string>;

// The calls as FakeWindow records them.
inline std::string Read(Input input) { return "read " + std::string(InputName(input)); }
inline std::string Caption(int panel, std::string_view text) {
  return "caption Panel" + std::to_string(panel) + " " + std::string(text);
}
inline std::string Show(int panel) { return "show Panel" + std::to_string(panel); }

// `Window` is LadderWindow, or a front end's richer interface built on it
// (one that also shows cells as stale).
template <typename Window = LadderWindow>
class FakeWindow final : public Window {
 public:
  // What every panel shows before the first command.
  static constexpr std::string_view kOldCaption = "old";

  InputTexts inputs;
  std::array<std::string, kLastPanel + 1> captions;
  std::array<bool, kLastPanel + 1> visible{};
  std::set<int> stale;
  // SetStale calls so far.
  int stale_changes = 0;
  // Called as a caption arrives, as by a window that paints the panel then.
  std::function<void(int panel)> on_caption;

  FakeWindow() { captions.fill(std::string(kOldCaption)); }
  explicit FakeWindow(InputTexts texts) : FakeWindow() { inputs = std::move(texts); }

  std::string_view ReadText(Input input) override {
    calls_.push_back(Read(input));
    return InputText(inputs, input);
  }
  void SetCaption(int panel, std::string_view text) override {
    if (on_caption) on_caption(panel);
    calls_.push_back(Caption(panel, text));
    captions.at(std::size_t(panel)) = text;
  }
  void ShowPanel(int panel) override {
    calls_.push_back(Show(panel));
    visible.at(std::size_t(panel)) = true;
  }
  // Overrides the stale cells' duty where Window has it, so it cannot say
  // `override` for every Window.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
  void SetStale(int panel, bool now_stale) {
    // A window is told only of changes.
    EXPECT_NE(stale.contains(panel), now_stale) << "Panel" << panel;
    ++stale_changes;
    if (now_stale) {
      stale.insert(panel);
    } else {
      stale.erase(panel);
    }
  }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  // The calls since the last take.
  Calls TakeCalls() { return std::exchange(calls_, {}); }

 private:
  Calls calls_;
};

}  // namespace luntram::test

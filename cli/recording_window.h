// A ladder window without a screen: serves fixed input texts and keeps the
// captions, the visibility and the order of everything the command did.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/ladder_command.h"
#include "options.h"

namespace luntram::cli {

struct WindowEvent {
  enum class Kind { Read, Caption, Show };
  Kind kind;
  Input input = Input::Edit1;  // for Read
  int panel = 0;               // for Caption and Show
  std::string text;            // for Caption
};

class RecordingWindow final : public LadderWindow {
 public:
  // Events are kept only when asked for (the trace): otherwise each read
  // and caption would cost an allocation that nothing reads.
  RecordingWindow(InputTexts inputs, bool record_events)
      : inputs_(std::move(inputs)), record_events_(record_events) {}

  std::string_view ReadText(Input input) override;
  void SetCaption(int panel, std::string_view text) override;
  void ShowPanel(int panel) override;

  // Empty for a panel that no command wrote.
  const std::string& Caption(int panel) const { return captions_.at(std::size_t(panel)); }
  // True once every panel of the table has been made visible.
  bool Revealed() const;
  // Empty unless constructed with record_events.
  const std::vector<WindowEvent>& Events() const noexcept { return events_; }

 private:
  InputTexts inputs_;
  std::array<std::string, kLastPanel + 1> captions_;
  std::array<bool, kLastPanel + 1> visible_{};
  bool record_events_;
  std::vector<WindowEvent> events_;
};

}  // namespace luntram::cli

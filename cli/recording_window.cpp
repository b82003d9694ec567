/*
 * Answers a command's reads from fixed texts and stores the captions and visibility it sets; the
 * ordered event list grows only with record_events_.
 */
#include "recording_window.h"

#include <algorithm>

namespace luntram::cli {

std::string_view RecordingWindow::ReadText(Input input) {
  if (record_events_) events_.push_back({WindowEvent::Kind::Read, input, 0, {}});
  return InputText(inputs_, input);
}

void RecordingWindow::SetCaption(int panel, std::string_view text) {
  // at() throws std::out_of_range beyond kLastPanel, before an event is recorded.
  captions_.at(std::size_t(panel)) = text;
  if (record_events_)
    events_.push_back({WindowEvent::Kind::Caption, Input::Edit1, panel, std::string(text)});
}

void RecordingWindow::ShowPanel(int panel) {
  visible_.at(std::size_t(panel)) = true;
  if (record_events_) events_.push_back({WindowEvent::Kind::Show, Input::Edit1, panel, {}});
}

bool RecordingWindow::Revealed() const {
  // Slots below kFirstPanel are skipped, so they cannot hold the result back.
  return std::all_of(visible_.begin() + kFirstPanel, visible_.end(),
                     [](bool shown) { return shown; });
}

}  // namespace luntram::cli

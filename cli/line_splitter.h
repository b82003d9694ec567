// Lines out of a byte stream that arrives in chunks, each line without its
// "\n". A line inside one chunk is passed as a view into the chunk; only a
// line that crosses chunks is gathered in a buffer of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace luntram::cli {

class LineSplitter {
 public:
  // Calls on_line(line) for each line that `chunk` completes, until on_line
  // returns false; the rest of the chunk is then dropped and Feed returns
  // false.
  template <class OnLine>
  bool Feed(std::string_view chunk, OnLine&& on_line) {
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      if (end == std::string_view::npos) {
        pending_.append(chunk);
        return true;
      }
      bool go_on;
      if (pending_.empty()) {
        go_on = on_line(chunk.substr(0, end));
      } else {
        pending_.append(chunk.substr(0, end));
        go_on = on_line(std::string_view(pending_));
        pending_.clear();
      }
      chunk.remove_prefix(end + 1);
      if (!go_on) return false;
    }
    return true;
  }

  // The last line when the stream did not end with "\n"; calls on_line for
  // it, and for nothing else.
  template <class OnLine>
  void Finish(OnLine&& on_line) {
    if (pending_.empty()) return;
    on_line(std::string_view(pending_));
    pending_.clear();
  }

 private:
  std::string pending_;
};

}  // namespace luntram::cli

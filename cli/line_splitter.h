// Lines out of a byte stream that arrives in chunks, each line without its
// "\n". A line inside one chunk is passed as a view into the chunk; only a
// line that crosses chunks is gathered in a buffer of its own. A line longer
// than the limit is not kept: its bytes are counted and dropped as they
// come, so that memory stays within the limit whatever the stream holds.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace luntram::cli {

class LineSplitter {
 public:
  explicit LineSplitter(std::size_t max_line) : max_line_(max_line) { assert(max_line > 0); }

  // Calls on_line(line) for each line of up to max_line bytes that `chunk`
  // completes, and on_overlong(length) for each longer one, until one of
  // them returns false; the rest of the chunk is then dropped and Feed
  // returns false.
  template <class OnLine, class OnOverlong>
  bool Feed(std::string_view chunk, OnLine&& on_line, OnOverlong&& on_overlong) {
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      if (overlong_ == 0 && piece.size() > max_line_ - pending_.size()) {
        overlong_ = pending_.size() + piece.size();
        pending_.clear();
      } else if (overlong_ != 0) {
        overlong_ += piece.size();
      }
      if (end == std::string_view::npos) {
        if (overlong_ == 0) pending_.append(piece);
        return true;
      }
      bool go_on;
      if (overlong_ != 0) {
        go_on = on_overlong(overlong_);
      } else if (pending_.empty()) {
        go_on = on_line(piece);
      } else {
        pending_.append(piece);
        go_on = on_line(std::string_view(pending_));
      }
      pending_.clear();
      overlong_ = 0;
      chunk.remove_prefix(end + 1);
      if (!go_on) return false;
    }
    return true;
  }

  // The last line when the stream did not end with "\n"; calls on_line or
  // on_overlong for it, and for nothing else.
  template <class OnLine, class OnOverlong>
  void Finish(OnLine&& on_line, OnOverlong&& on_overlong) {
    if (overlong_ != 0) {
      on_overlong(overlong_);
    } else if (!pending_.empty()) {
      on_line(std::string_view(pending_));
    }
    pending_.clear();
    overlong_ = 0;
  }

 private:
  std::size_t max_line_;
  std::string pending_;
  // The length so far of a line over the limit, 0 while the line is within.
  std::uint64_t overlong_ = 0;
};

}  // namespace luntram::cli

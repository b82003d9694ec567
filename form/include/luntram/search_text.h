// The search text of a closed drop-down list's prefix search: typed
// characters choose the first item that begins with them, letter case
// ignored. A key that follows the previous one within the pause extends the
// text; a later one starts it anew.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace luntram::form {

// A key this long or longer after the previous one starts a new search text.
inline constexpr std::chrono::milliseconds kSearchPause{500};

// Milliseconds on a monotonic clock; injectable so that the pause rule can be
// checked to the millisecond.
using SearchClock = std::function<std::chrono::milliseconds()>;
SearchClock SteadySearchClock();

// The place of the first of `items` (UTF-8) that begins with `text`, letter
// case ignored, or nothing, when the list keeps its choice. Case is that of
// the ASCII letters, the only letters of the shipped items.
std::optional<std::size_t> FirstItemBeginningWith(std::span<const std::string> items,
                                                  std::u16string_view text);

class SearchText {
 public:
  // `typed` (UTF-16, one key's characters) at `now` on a monotonic clock;
  // returns the text to search for.
  const std::u16string& Type(std::u16string_view typed, std::chrono::milliseconds now);

 private:
  std::u16string text_;
  std::optional<std::chrono::milliseconds> last_key_;
};

}  // namespace luntram::form

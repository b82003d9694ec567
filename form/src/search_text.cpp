/*
 * Builds the search text key by key: a gap of 499 ms extends it, one of 500 ms clears it first,
 * and the first key starts it.
 */
#include "luntram/search_text.h"

namespace luntram::form {

SearchClock SteadySearchClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
}

const std::u16string& SearchText::Type(std::u16string_view typed, std::chrono::milliseconds now) {
  const bool extends = last_key_ && now - *last_key_ < kSearchPause;
  if (!extends) text_.clear();
  text_.append(typed);
  last_key_ = now;
  return text_;
}

}  // namespace luntram::form

/*
 * Finds the first list item that begins with some text, ignoring ASCII case, and builds such text
 * from key presses: keys closer together than kSearchPause extend it, a longer gap starts it anew.
 */
#include "luntram/search_text.h"

#include <algorithm>

#include "luntram/utf.h"

namespace luntram::form {
namespace {

constexpr char16_t AsciiLower(char16_t unit) noexcept {
  return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

}  // namespace

std::optional<std::size_t> FirstItemBeginningWith(std::span<const std::string> items,
                                                  std::u16string_view text) {
  for (std::size_t index = 0; index < items.size(); ++index) {
    const std::u16string item = Utf16<char16_t>(items[index]);
    // The size test comes first because std::equal reads text.size() units of item. An empty text
    // matches item 0.
    if (item.size() >= text.size() &&
        std::equal(text.begin(), text.end(), item.begin(),
                   [](char16_t a, char16_t b) { return AsciiLower(a) == AsciiLower(b); }))
      return index;
  }
  return std::nullopt;
}

SearchClock SteadySearchClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
}

const std::u16string& SearchText::Type(std::u16string_view typed, std::chrono::milliseconds now) {
  // A key exactly kSearchPause after the last one starts over.
  const bool extends = last_key_ && now - *last_key_ < kSearchPause;
  if (!extends) text_.clear();
  text_.append(typed);
  last_key_ = now;
  return text_;
}

}  // namespace luntram::form

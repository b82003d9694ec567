// What must never reach a terminal raw from luntram-ladder's inputs.
#pragma once

#include <string_view>

namespace luntram::cli_test {

// The UTF-8 of the invisible characters that reorder a line or break it: the
// bidirectional formatting characters and the line and paragraph separators.
inline constexpr std::string_view kLayoutControls[] = {
    "\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C", "\u202D",
    "\u202E", "\u2066", "\u2067", "\u2068", "\u2069", "\u2028", "\u2029",
};

// Where `text` holds a byte a terminal could act on or that is no UTF-8: a
// C0 control other than those `allowed` (the lines and fields of a form),
// DEL, a C1 control (U+0080-U+009F), a byte that never occurs in well-formed
// UTF-8, or one of kLayoutControls. npos when there is none.
inline std::size_t FindRawControl(std::string_view text, std::string_view allowed = {}) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 && allowed.find(text[at]) == std::string_view::npos) return at;
    if (byte == 0x7F || byte == 0xC0 || byte == 0xC1 || byte >= 0xF5) return at;
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F)
      return at;
    for (const std::string_view control : kLayoutControls)
      if (text.substr(at, control.size()) == control) return at;
  }
  return std::string_view::npos;
}

}  // namespace luntram::cli_test

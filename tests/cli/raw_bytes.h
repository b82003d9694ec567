// What must never reach a terminal raw from luntram-ladder's inputs.
#pragma once

#include <string_view>

namespace luntram::cli_test {

// Where `text` holds a byte a terminal could act on or that is no UTF-8: a
// C0 control other than those `allowed` (the lines and fields of a form),
// DEL, a C1 control (U+0080-U+009F), or a byte that never occurs in
// well-formed UTF-8. npos when there is none.
inline std::size_t FindRawControl(std::string_view text, std::string_view allowed = {}) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 && allowed.find(text[at]) == std::string_view::npos) return at;
    if (byte == 0x7F || byte == 0xC0 || byte == 0xC1 || byte >= 0xF5) return at;
    if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F)
      return at;
  }
  return std::string_view::npos;
}

}  // namespace luntram::cli_test

// What an error box displays of its text. A message quotes the input that
// failed, and the input can be any length: shown whole, a long one would make
// the box taller or wider than the screen and take seconds to lay out. A
// quote longer than a screenful is displayed shortened in the middle, its
// beginning and end kept, joined by an ellipsis; the rest of the text stays.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace luntram::form {

// How much of a quote a box displays whole: characters (code points) and
// lines.
struct Screenful {
  std::size_t characters;
  std::size_t lines;
};

// Twenty lines of eighty characters fit a box on the smallest screens.
inline constexpr Screenful kBoxScreenful{1600, 20};

inline constexpr std::string_view kEllipsis = "\u2026";

// `text` (UTF-8) with the part between its first and its last apostrophe
// shortened when it has more characters or lines than `screenful`: then its
// first and its last characters are kept, each half the screenful at most,
// with the ellipsis between. A text without such a part is displayed whole.
// A line ends at a line feed.
std::string BoxDisplayText(std::string_view text, Screenful screenful = kBoxScreenful);

}  // namespace luntram::form

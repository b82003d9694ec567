#include "luntram/box_text.h"

#include <cassert>

namespace luntram::form {
namespace {

constexpr char kQuote = '\'';
constexpr char kLineFeed = '\n';

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The length in bytes of the longest beginning of `text` with at most
// `characters` characters and `line_feeds` line feeds, never splitting a
// character.
std::size_t HeadBytes(std::string_view text, std::size_t characters, std::size_t line_feeds) {
  std::size_t counted = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!StartsCharacter(text[at])) continue;
    if (counted == characters) return at;
    if (text[at] == kLineFeed && line_feeds-- == 0) return at;
    ++counted;
  }
  return text.size();
}

// The same for the end of `text`.
std::size_t TailBytes(std::string_view text, std::size_t characters, std::size_t line_feeds) {
  std::size_t counted = 0;
  std::size_t begin = text.size();
  for (std::size_t at = text.size(); at > 0; --at) {
    if (!StartsCharacter(text[at - 1])) continue;
    if (counted == characters) break;
    if (text[at - 1] == kLineFeed && line_feeds-- == 0) break;
    ++counted;
    begin = at - 1;
  }
  return text.size() - begin;
}

}  // namespace

std::string BoxDisplayText(std::string_view text, Screenful screenful) {
  assert(screenful.characters >= 2 && screenful.lines >= 2);
  const std::size_t open = text.find(kQuote);
  const std::size_t close = text.rfind(kQuote);
  if (open == std::string_view::npos || open == close) return std::string(text);
  const std::string_view quote = text.substr(open + 1, close - open - 1);
  const std::size_t line_feeds = screenful.lines - 1;
  if (HeadBytes(quote, screenful.characters, line_feeds) == quote.size()) return std::string(text);
  // Each half keeps at most half the characters and half the lines.
  const std::size_t half_characters = screenful.characters / 2;
  const std::size_t half_line_feeds = screenful.lines / 2 - 1;
  const std::size_t head = HeadBytes(quote, half_characters, half_line_feeds);
  const std::size_t tail = TailBytes(quote, half_characters, half_line_feeds);
  std::string shown(text.substr(0, open + 1 + head));
  shown.append(kEllipsis);
  shown.append(text.substr(close - tail));
  return shown;
}

}  // namespace luntram::form

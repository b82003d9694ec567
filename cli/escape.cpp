#include "escape.h"

#include <cassert>
#include <utility>

namespace luntram::cli {
namespace {

// The bytes escaped with a letter, and the letter after the backslash for
// each; every other escaped byte is written in hex.
constexpr std::string_view kLetterEscaped = "\t\n\r\\";
constexpr std::string_view kEscapeLetters = "tnr\\";
static_assert(kLetterEscaped.size() == kEscapeLetters.size());

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstNonAscii = 0x80;
constexpr char32_t kLastC1Control = 0x9F;

// Inclusive ranges.
constexpr std::pair<char32_t, char32_t> kLayoutControls[] = {
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200E, 0x200F},  // left-to-right and right-to-left marks
    {0x2028, 0x2029},  // line and paragraph separators
    {0x202A, 0x202E},  // embeddings, pop, overrides
    {0x2066, 0x2069},  // isolates, pop
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, char c) {
  out += '\\';
  if (const std::size_t letter = kLetterEscaped.find(c); letter != std::string_view::npos) {
    out += kEscapeLetters[letter];
    return;
  }
  const auto byte = static_cast<unsigned char>(c);
  out += 'x';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

void AppendCodeEscape(std::string& out, char32_t code) {
  assert(code <= 0xFFFF);
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 0xF];
}

}  // namespace

bool IsLayoutControl(char32_t code) noexcept {
  for (const auto& [first, last] : kLayoutControls)
    if (code >= first && code <= last) return true;
  return false;
}

EscapeUnit NextEscapeUnit(std::string_view text) noexcept {
  assert(!text.empty());
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < kFirstNonAscii)
    return {{lead, 1, true}, lead < kFirstPrintable || lead == kDelete || lead == '\\'};
  const DecodedChar character = DecodeUtf8(text);
  return {character, !character.well_formed || character.code <= kLastC1Control ||
                         IsLayoutControl(character.code)};
}

void AppendEscaped(std::string& out, std::string_view text) {
  // Runs of bytes that pass unchanged go out in one piece.
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Printable ASCII, all that numbers are made of, passes in line: the
    // unit that NextEscapeUnit would give is that one unescaped byte.
    if (const auto byte = static_cast<unsigned char>(text[at]);
        byte >= kFirstPrintable && byte < kDelete && byte != '\\') {
      ++at;
      continue;
    }
    const EscapeUnit unit = NextEscapeUnit(text.substr(at));
    const std::size_t length = unit.character.length;
    if (unit.escaped) {
      out.append(text.substr(written, at - written));
      if (unit.character.well_formed && IsLayoutControl(unit.character.code))
        AppendCodeEscape(out, unit.character.code);
      else
        for (const char c : text.substr(at, length)) AppendByteEscape(out, c);
      written = at + length;
    }
    at += length;
  }
  out.append(text.substr(written));
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

bool NeedsEscape(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size();) {
    const EscapeUnit unit = NextEscapeUnit(text.substr(at));
    if (unit.escaped) return true;
    at += unit.character.length;
  }
  return false;
}

}  // namespace luntram::cli

// The one escape of luntram-ladder for text that came from its inputs, on
// every line it writes: no byte a terminal would act on reaches it raw, a
// cell keeps to its line and its field, and the bytes can be got back.
#pragma once

#include <string>
#include <string_view>

#include "luntram/utf.h"

namespace luntram::cli {

// Appends `text` with
//   \t \n \r \\ for tab, line feed, carriage return and backslash;
//   \xHH for every other C0 control (0x00-0x1F) and DEL, for each byte of a
//        C1 control (U+0080-U+009F: U+009B is \xC2\x9B) and for each byte
//        that is not part of well-formed UTF-8;
//   \uHHHH for the characters that change how a line reads without being
//        seen: the bidirectional formatting characters (U+061C, U+200E,
//        U+200F, U+202A-U+202E, U+2066-U+2069) and the line and paragraph
//        separators (U+2028, U+2029);
// H being an upper-case hex digit. Every other character passes unchanged.
// Reversible: read \xHH back as the byte it stands for and \uHHHH as the
// UTF-8 bytes of its character.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);
// Whether AppendEscaped would change `text`.
bool NeedsEscape(std::string_view text) noexcept;

// Whether `code` is one of the characters written \uHHHH: invisible, they
// reorder or break the line around them.
bool IsLayoutControl(char32_t code) noexcept;

// One character, or one ill-formed sequence, at the start of a non-empty
// `text`, and whether AppendEscaped escapes it: a notation of its own (JSON)
// escapes the same ones.
struct EscapeUnit {
  DecodedChar character;
  bool escaped;
};
EscapeUnit NextEscapeUnit(std::string_view text) noexcept;

}  // namespace luntram::cli

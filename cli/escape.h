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
// HH being two upper-case hex digits. Every other character, all of UTF-8
// beyond the controls included, passes unchanged. Reversible: read each
// escape back as the byte it stands for.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);
// Whether AppendEscaped would change `text`.
bool NeedsEscape(std::string_view text) noexcept;

// One character, or one ill-formed sequence, at the start of a non-empty
// `text`, and whether AppendEscaped escapes it: a notation of its own (JSON)
// escapes the same ones.
struct EscapeUnit {
  DecodedChar character;
  bool escaped;
};
EscapeUnit NextEscapeUnit(std::string_view text) noexcept;

}  // namespace luntram::cli

// The escape of input text on every line luntram-ladder writes: which bytes
// are escaped and how, that nothing else changes, and that it reverses.
#include "escape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "luntram/utf.h"
#include "raw_bytes.h"

namespace luntram::cli {
namespace {

// The escapes read back, as a user of the output would.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      out += text[at];
      continue;
    }
    const char kind = text.at(++at);
    if (kind == 'x') {
      out +=
          static_cast<char>(std::strtoul(std::string(text.substr(at + 1, 2)).c_str(), nullptr, 16));
      at += 2;
    } else if (kind == 'u') {
      AppendUtf8(char32_t(std::strtoul(std::string(text.substr(at + 1, 4)).c_str(), nullptr, 16)),
                 out);
      at += 4;
    } else {
      out += kind == 't' ? '\t' : kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind;
    }
  }
  return out;
}

struct EscapeCase {
  std::string_view input;
  std::string_view output;
};

const EscapeCase kCases[] = {
    {"", ""},
    {"1,30000", "1,30000"},
    {" ~!\"#$%&'()*+-./:;<=>?@[]^_`{|}", " ~!\"#$%&'()*+-./:;<=>?@[]^_`{|}"},
    // Letters and spaces of any language pass, U+00A0 (right after the C1
    // controls) and U+202F among them.
    {"ёжик", "ёжик"},
    {"1\u00A0300", "1\u00A0300"},
    {"1\u202F300", "1\u202F300"},
    {"日本 \U0001F600", "日本 \U0001F600"},
    {"\uFFFD", "\uFFFD"},
    // The letter escapes, and a backslash text that only looks like one.
    {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
    {"\\", "\\\\"},
    {"\\x1B", "\\\\x1B"},
    // C0 controls, DEL.
    {std::string_view("\0", 1), "\\x00"},
    {"\a\b\f\v", "\\x07\\x08\\x0C\\x0B"},
    {"\x1B]0;X\a\x1B[31mRED", "\\x1B]0;X\\x07\\x1B[31mRED"},
    {"\x1F\x7F", "\\x1F\\x7F"},
    // C1 controls, each byte in hex.
    {"\u0080", "\\xC2\\x80"},
    {"\u009B"
     "31m",
     "\\xC2\\x9B31m"},
    {"a\u009Fb", "a\\xC2\\x9Fb"},
    // Bytes that are not well-formed UTF-8: stray, overlong, surrogate, past
    // U+10FFFF, cut short before another character and at the end.
    {"\xFF\xFE", "\\xFF\\xFE"},
    {"\x80", "\\x80"},
    {"\xC0\xAF", "\\xC0\\xAF"},
    {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"\xE2\x82"
     "a\xE2\x82\xAC",
     "\\xE2\\x82a\u20AC"},
    {"я\xF0\x9F\x98", "я\\xF0\\x9F\\x98"},
    // The characters that reorder or break a line unseen: each one written
    // with its code, whatever is around it; its neighbours pass.
    {"\u061C", "\\u061C"},
    {"\u200E\u200F", "\\u200E\\u200F"},
    {"\u202A\u202B\u202C\u202D\u202E", "\\u202A\\u202B\\u202C\\u202D\\u202E"},
    {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
    {"1,3\u2028\u2029", "1,3\\u2028\\u2029"},
    {"1\u202E0,52\u202C", "1\\u202E0,52\\u202C"},
    {"\u200D\u200B\u2027\u202F\u2065\u206A\u061B", "\u200D\u200B\u2027\u202F\u2065\u206A\u061B"},
    // A backslash text that only looks like such an escape.
    {"\\u202E", "\\\\u202E"},
};

TEST(Escape, WritesControlsAndStrayBytesAsEscapesAndNothingElse) {
  for (const EscapeCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    EXPECT_EQ(Escaped(c.input), c.output);
    EXPECT_EQ(NeedsEscape(c.input), c.input != c.output);
    std::string appended = "kept\\";
    AppendEscaped(appended, c.input);
    EXPECT_EQ(appended, "kept\\" + std::string(c.output));
  }
}

// Every text of one or two bytes: the output is safe to show and reads back
// as the input.
TEST(Escape, EveryShortTextIsSafeAndReversible) {
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second <= 256; ++second) {
      std::string input(1, static_cast<char>(first));
      if (second < 256) input += static_cast<char>(second);
      const std::string output = Escaped(input);
      ASSERT_EQ(cli_test::FindRawControl(output), std::string_view::npos)
          << testing::PrintToString(input);
      ASSERT_EQ(Unescape(output), input) << output;
    }
  }
  for (const EscapeCase& c : kCases) EXPECT_EQ(Unescape(c.output), c.input) << c.output;
}

// Every character on its own and between two letters: the ones that reorder
// or break a line are written \uHHHH, every other one above the C1 controls
// passes, and each output reads back as its input.
TEST(Escape, EveryCharacterIsWrittenAsTheRuleSays) {
  std::size_t coded = 0;
  std::string input;
  for (char32_t code = 0xA0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    input.clear();
    AppendUtf8(code, input);
    const std::string output = Escaped(input);
    const bool layout =
        std::find(std::begin(cli_test::kLayoutControls), std::end(cli_test::kLayoutControls),
                  input) != std::end(cli_test::kLayoutControls);
    if (layout) {
      ++coded;
      char expected[16];
      std::snprintf(expected, sizeof expected, "\\u%04X", unsigned(code));
      ASSERT_EQ(output, expected);
    } else {
      ASSERT_EQ(output, input) << unsigned(code);
    }
    ASSERT_EQ(cli_test::FindRawControl(output), std::string_view::npos) << unsigned(code);
    ASSERT_EQ(Unescape("a" + output + "b"), "a" + input + "b") << unsigned(code);
    ASSERT_EQ(NeedsEscape(input), layout) << unsigned(code);
  }
  EXPECT_EQ(coded, std::size(cli_test::kLayoutControls));
}

}  // namespace
}  // namespace luntram::cli

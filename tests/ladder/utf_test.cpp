// The conversion between UTF-8 and UTF-16, byte for byte and unit for unit,
// ill-formed input included.
#include "luntram/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace luntram::test {
namespace {

using namespace std::string_view_literals;

std::string Hex(std::u16string_view units) {
  std::string text;
  for (const char16_t unit : units) text += testing::PrintToString(unsigned{unit}) + " ";
  return text;
}

struct ConversionRow {
  std::string_view utf8;
  std::u16string_view utf16;
};

// Each ill-formed piece of UTF-8 is its maximal well-formed prefix, at least
// one byte: a sequence cut short is one piece, a byte that cannot continue
// it starts the next.
constexpr ConversionRow kFromUtf8Rows[] = {
    {"", u""},
    {"1,30000", u"1,30000"},
    {"\0A"sv, u"\0A"sv},
    {"\xD0\x9B\xD1\x83\xD0\xBD", u"\u041B\u0443\u043D"},
    {"\xE2\x80\xAF", u"\u202F"},
    {"\xEF\xBF\xBD", u"\uFFFD"},  // the replacement character itself
    {"\xF0\x9F\x98\x80", u"\U0001F600"},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"\x80", u"\uFFFD"},                      // a continuation byte alone
    {"\xFF", u"\uFFFD"},                      // never in UTF-8
    {"\xC0\x80", u"\uFFFD\uFFFD"},            // overlong NUL
    {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong NUL
    {"\xE2\x82", u"\uFFFD"},                  // cut short
    {"\xE2\x82"
     "A",
     u"\uFFFDA"},                                       // cut short by an ASCII byte
    {"\xF0\x9F\x98", u"\uFFFD"},                        // four bytes cut short
    {"1,3\xC2", u"1,3\uFFFD"},                          // cut short at the end
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // surrogate U+D800
    {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},            // surrogate U+DFFF
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    {"\xC2\xC2\xA0", u"\uFFFD\u00A0"},                  // a new lead ends the piece
};

TEST(Utf16FromUtf8, EachIllFormedPieceBecomesOneReplacement) {
  for (const ConversionRow& row : kFromUtf8Rows) {
    SCOPED_TRACE(testing::PrintToString(row.utf8));
    const std::u16string converted = Utf16<char16_t>(row.utf8);
    EXPECT_EQ(converted, row.utf16) << Hex(converted);
#ifdef _WIN32
    // The Windows API's strings go through the same conversion.
    EXPECT_EQ(Utf16<wchar_t>(row.utf8), std::wstring(row.utf16.begin(), row.utf16.end()));
#endif
  }
}

// Each unpaired surrogate is one ill-formed piece.
constexpr ConversionRow kFromUtf16Rows[] = {
    {"", u""},
    {"1,30000", u"1,30000"},
    {"\0A"sv, u"\0A"sv},
    {"\xD0\x9B\xD1\x83\xD0\xBD", u"\u041B\u0443\u043D"},
    {"\xEF\xBF\xBF", u"\uFFFF"},
    {"\xF0\x90\x80\x80", u"\U00010000"},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"\xEF\xBF\xBD", u"\xD800"},                    // high surrogate alone
    {"\xEF\xBF\xBD", u"\xDC00"},                    // low surrogate alone
    {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xD800"},  // a pair in the wrong order
    {"\xEF\xBF\xBD"
     "A",
     u"\xD800"
     "A"},                                                    // high then no low
    {"A\xEF\xBF\xBD", u"A\xDBFF"},                            // high at the end
    {"\xEF\xBF\xBD\xF0\x90\x80\x80", u"\xD800\xD800\xDC00"},  // high, then a pair
};

TEST(Utf8FromUtf16, EachUnpairedSurrogateBecomesOneReplacement) {
  for (const ConversionRow& row : kFromUtf16Rows) {
    SCOPED_TRACE(Hex(row.utf16));
    EXPECT_EQ(Utf8(row.utf16), row.utf8);
#ifdef _WIN32
    EXPECT_EQ(Utf8(std::wstring(row.utf16.begin(), row.utf16.end())), row.utf8);
#endif
  }
}

TEST(Utf8FromUtf16, IntoReplacesWhatTheTextHeld) {
  std::string text = "an earlier, longer text";
  Utf8Into(u"\u041B\xD800"sv, text);
  EXPECT_EQ(text, "\xD0\x9B\xEF\xBF\xBD");
}

TEST(CodePoints, PairsAreOneCharacterAndUnpairedSurrogatesReplaced) {
  const struct {
    std::u16string_view utf16;
    std::u32string_view code_points;
  } kRows[] = {
      {u"", U""},
      {u"A\u041B", U"A\u041B"},
      {u"\U0001F600\U00010000", U"\U0001F600\U00010000"},
      {u"\xD800"
       "A\xDC00",
       U"\uFFFDA\uFFFD"},
      {u"\xDBFF\xDFFF\xDBFF", U"\U0010FFFF\uFFFD"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(Hex(row.utf16));
    EXPECT_EQ(CodePoints(row.utf16), row.code_points);
  }
}

TEST(CodePoints, GoBackToTheSameWellFormedUnits) {
  for (const std::u16string_view text : {u"A\u041B\u202F"sv, u"\U0001F600\U0010FFFF\uFFFF"sv})
    EXPECT_EQ(Utf16<char16_t>(std::u32string_view(CodePoints(text))), text) << Hex(text);
}

}  // namespace
}  // namespace luntram::test

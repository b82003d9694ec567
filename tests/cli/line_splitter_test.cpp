// The batch's line framing: lines come out whole however the stream is cut
// into chunks, and a consumer that stops is not called again.
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luntram::cli {
namespace {

constexpr std::size_t kNoLimit = std::size_t(1) << 40;

// Each line, or "<N bytes>" for a line over the limit.
std::vector<std::string> Split(const std::vector<std::string_view>& chunks,
                               std::size_t max_line = kNoLimit) {
  LineSplitter splitter(max_line);
  std::vector<std::string> lines;
  const auto keep = [&](std::string_view line) {
    EXPECT_LE(line.size(), max_line);
    lines.emplace_back(line);
    return true;
  };
  const auto count = [&](std::uint64_t length) {
    lines.push_back("<" + std::to_string(length) + " bytes>");
    return true;
  };
  for (const std::string_view chunk : chunks) EXPECT_TRUE(splitter.Feed(chunk, keep, count));
  splitter.Finish(keep, count);
  return lines;
}

TEST(LineSplitter, GivesTheSameLinesWhereverTheChunksEnd) {
  const struct {
    std::vector<std::string_view> chunks;
    std::vector<std::string> lines;
  } kRows[] = {
      {{"a\nb\n"}, {"a", "b"}},
      {{"a\nb"}, {"a", "b"}},                  // no final line feed
      {{"ab", "c\nd", "e\n"}, {"abc", "de"}},  // lines across chunks
      {{"a", "", "b", "\n"}, {"ab"}},          // empty chunks
      {{"\n\n"}, {"", ""}},                    // empty lines
      {{"a\r\n"}, {"a\r"}},                    // a carriage return is the line's
      {{}, {}},
      {{"x", "y", "z"}, {"xyz"}},
  };
  for (const auto& row : kRows) EXPECT_EQ(Split(row.chunks), row.lines);
}

// A line up to the limit comes whole; a longer one only as its length,
// however the chunks cut it, and the lines after it are not disturbed.
TEST(LineSplitter, CountsALineOverTheLimitInsteadOfKeepingIt) {
  constexpr std::size_t kLimit = 4;
  const struct {
    std::vector<std::string_view> chunks;
    std::vector<std::string> lines;
  } kRows[] = {
      {{"abcd\nabcde\nab\n"}, {"abcd", "<5 bytes>", "ab"}},
      {{"ab", "cd\n", "abc", "de\nx\n"}, {"abcd", "<5 bytes>", "x"}},
      {{"abcdefgh", "ijk", "\n", "ok\n"}, {"<11 bytes>", "ok"}},
      {{"abc\r\n"}, {"abc\r"}},
      {{"abcd\r\n"}, {"<5 bytes>"}},
      {{"ab", "cdefg"}, {"<7 bytes>"}},  // the last line, without a line feed
      {{"abcde\n", "\n"}, {"<5 bytes>", ""}},
  };
  for (const auto& row : kRows) EXPECT_EQ(Split(row.chunks, kLimit), row.lines);
}

TEST(LineSplitter, StopsWhenTheConsumerRefuses) {
  const auto overlong = [](std::uint64_t) {
    ADD_FAILURE() << "no line is over the limit";
    return true;
  };
  LineSplitter splitter(kNoLimit);
  std::vector<std::string> lines;
  const auto until_b = [&](std::string_view line) {
    lines.emplace_back(line);
    return line != "b";
  };
  EXPECT_FALSE(splitter.Feed("a\nb\nc\n", until_b, overlong));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(LineSplitter, StopsWhenTheConsumerRefusesALineOverTheLimit) {
  LineSplitter splitter(1);
  std::vector<std::string> lines;
  const auto keep = [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  };
  EXPECT_FALSE(splitter.Feed("a\nbb\nc\n", keep, [](std::uint64_t) { return false; }));
  EXPECT_EQ(lines, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace luntram::cli

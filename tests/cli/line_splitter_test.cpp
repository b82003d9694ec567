// The batch's line framing: lines come out whole however the stream is cut
// into chunks, and a consumer that stops is not called again.
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace luntram::cli {
namespace {

std::vector<std::string> Split(const std::vector<std::string_view>& chunks) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  const auto keep = [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  };
  for (const std::string_view chunk : chunks) EXPECT_TRUE(splitter.Feed(chunk, keep));
  splitter.Finish(keep);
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

TEST(LineSplitter, StopsWhenTheConsumerRefuses) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  const auto until_b = [&](std::string_view line) {
    lines.emplace_back(line);
    return line != "b";
  };
  EXPECT_FALSE(splitter.Feed("a\nb\nc\n", until_b));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace luntram::cli

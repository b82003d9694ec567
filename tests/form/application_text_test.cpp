// What a screen reader is told about a command's result: the count of levels
// with its noun in the Russian plural form the number takes.
#include "luntram/application_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Count {
  int levels;
  const char* text;
};

class CommandDoneAnnouncementTest : public testing::TestWithParam<Count> {};

TEST_P(CommandDoneAnnouncementTest, NounAgreesWithTheCount) {
  EXPECT_EQ(luntram::CommandDoneAnnouncement(GetParam().levels), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CommandDoneAnnouncementTest,
    testing::Values(Count{0, "Рассчитано: 0 уровней"}, Count{1, "Рассчитано: 1 уровень"},
                    Count{2, "Рассчитано: 2 уровня"}, Count{4, "Рассчитано: 4 уровня"},
                    Count{5, "Рассчитано: 5 уровней"}, Count{8, "Рассчитано: 8 уровней"},
                    Count{11, "Рассчитано: 11 уровней"}, Count{12, "Рассчитано: 12 уровней"},
                    Count{14, "Рассчитано: 14 уровней"}, Count{21, "Рассчитано: 21 уровень"},
                    Count{22, "Рассчитано: 22 уровня"}, Count{111, "Рассчитано: 111 уровней"},
                    Count{112, "Рассчитано: 112 уровней"}, Count{101, "Рассчитано: 101 уровень"}),
    [](const testing::TestParamInfo<Count>& count) { return std::to_string(count.param.levels); });

}  // namespace

// What a screen reader is told about a command's result: the count of levels
// with its noun in the Russian form the number takes, and the command that
// computed nothing.
#include "luntram/announcements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Count {
  int levels;
  const char* text;
};

class LevelsComputedTextTest : public testing::TestWithParam<Count> {};

TEST_P(LevelsComputedTextTest, NounAgreesWithTheCount) {
  EXPECT_EQ(luntram::form::LevelsComputedText(GetParam().levels), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LevelsComputedTextTest,
    testing::Values(Count{1, "Рассчитано: 1 уровень"}, Count{2, "Рассчитано: 2 уровня"},
                    Count{4, "Рассчитано: 4 уровня"}, Count{5, "Рассчитано: 5 уровней"},
                    Count{8, "Рассчитано: 8 уровней"}, Count{11, "Рассчитано: 11 уровней"},
                    Count{12, "Рассчитано: 12 уровней"}, Count{14, "Рассчитано: 14 уровней"},
                    Count{21, "Рассчитано: 21 уровень"}, Count{22, "Рассчитано: 22 уровня"},
                    Count{100, "Рассчитано: 100 уровней"}, Count{101, "Рассчитано: 101 уровень"},
                    Count{111, "Рассчитано: 111 уровней"}, Count{112, "Рассчитано: 112 уровней"}),
    [](const testing::TestParamInfo<Count>& count) { return std::to_string(count.param.levels); });

TEST(CommandAnnouncementTest, TellsTheLadderOrWhyThereIsNone) {
  EXPECT_EQ(luntram::form::CommandAnnouncement(true), "Рассчитано: 8 уровней");
  EXPECT_EQ(luntram::form::CommandAnnouncement(false),
            "Направление не выбрано: ничего не рассчитано");
}

}  // namespace

// The texts that need no window: title, start-up failure text, failure
// descriptions and the display check.
#include "app_text.h"

#include <gtest/gtest.h>

#include <QList>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

// Readable failures for QString comparisons.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace luntram::ui {
namespace {

struct TitleRow {
  const char16_t* path;
  const char16_t* title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleRow> {};

TEST_P(ApplicationTitleTest, FromProgramPath) {
  const TitleRow& row = GetParam();
  EXPECT_EQ(ApplicationTitle(QString::fromUtf16(row.path)), QString::fromUtf16(row.title));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApplicationTitleTest,
    testing::Values(TitleRow{u"/opt/SAMPLE.EXE", u"Sample"}, TitleRow{u"my.sample.tool.exe", u"my"},
                    TitleRow{u"/home/trader/README", u"Readme"}, TitleRow{u".sample.exe", u""},
                    TitleRow{u"/usr/bin/luntram", u"luntram"},
                    // A dot in a folder name does not count; a backslash is
                    // no separator here.
                    TitleRow{u"/opt/v1.2/LUNTRAM", u"Luntram"},
                    TitleRow{u"C:\\Tools\\SAMPLE.EXE", u"C:\\tools\\sample"},
                    TitleRow{u"/opt/", u""},
                    // Cyrillic and other letters are lowered by Unicode.
                    TitleRow{u"/opt/ЛУНТРАМ.bin", u"Лунтрам"}, TitleRow{u"/opt/ÉCU-ÀÖ", u"Écu-àö"},
                    TitleRow{u"/opt/лУНТРАМ", u"лунтрам"},
                    // Outside the basic plane: one character each, first kept.
                    TitleRow{u"/opt/\U00010400\U00010400", u"\U00010400\U00010428"}));

TEST(ApplicationTitle, KeepsAtMost255Characters) {
  const QString long_name = QString(300, u'Ж');
  const QString title =
      ApplicationTitle(QStringLiteral("/opt/") + long_name + QStringLiteral(".exe"));
  EXPECT_EQ(title, u'Ж' + QString(254, u'ж'));
}

TEST(ApplicationTitle, NeverSplitsACharacterOutsideTheBasicPlane) {
  QString name;
  for (int i = 0; i < 300; ++i) name += QString::fromUtf16(u"\U00010400");
  const QString title = ApplicationTitle(name);
  EXPECT_EQ(title.toUcs4().size(), kMaxTitleLength);
  EXPECT_EQ(title.size(), 2 * kMaxTitleLength);
}

TEST(FileNameOf, KeepsWhatFollowsTheLastSlash) {
  EXPECT_EQ(FileNameOf(u"/usr/local/bin/luntram"), QStringLiteral("luntram"));
  EXPECT_EQ(FileNameOf(u"luntram"), QStringLiteral("luntram"));
  EXPECT_EQ(FileNameOf(u"/opt/"), QString());
}

struct StartupTextRow {
  const char* class_name;
  const char* module;
  std::uint32_t address;
  const char* message;
  const char* text;
};

class StartupFailureTextTest : public testing::TestWithParam<StartupTextRow> {};

TEST_P(StartupFailureTextTest, Format) {
  const StartupTextRow& row = GetParam();
  EXPECT_EQ(StartupFailureText(row.class_name, row.module, row.address, row.message), row.text);
}

// Only a final period suppresses the added one, unlike the error box, where
// a blank, a parenthesis or an exclamation mark does too.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartupFailureTextTest,
    testing::Values(
        StartupTextRow{"EOverflow", "luntram", 0, "Floating point overflow",
                       "Exception EOverflow in module luntram at 00000000.\r\n"
                       "Floating point overflow.\r\n"},
        StartupTextRow{"EConvertError", "SAMPLE.EXE", 0x4A2B, "Ends in a period.",
                       "Exception EConvertError in module SAMPLE.EXE at 00004A2B.\r\n"
                       "Ends in a period.\r\n"},
        StartupTextRow{"Exception", "luntram", 0xDEADBEEF, "",
                       "Exception Exception in module luntram at DEADBEEF.\r\n\r\n"},
        StartupTextRow{"std::runtime_error", "luntram", 0, "(see above)",
                       "Exception std::runtime_error in module luntram at 00000000.\r\n"
                       "(see above).\r\n"},
        StartupTextRow{"Exception", "luntram", 0, "Stop!",
                       "Exception Exception in module luntram at 00000000.\r\nStop!.\r\n"},
        StartupTextRow{"Exception", "luntram", 0, "trailing blank ",
                       "Exception Exception in module luntram at 00000000.\r\n"
                       "trailing blank .\r\n"},
        StartupTextRow{"Exception", "луна", 0, "Ошибка",
                       "Exception Exception in module луна at 00000000.\r\nОшибка.\r\n"}));

struct Unrelated {};

TEST(DescribeFailure, ExceptionTreeGivesClassNameAndMessage) {
  const FailureDescription convert = DescribeFailure(
      std::make_exception_ptr(EConvertError("'abc' is not a valid floating point value")));
  EXPECT_EQ(convert.class_name, "EConvertError");
  EXPECT_EQ(convert.message, "'abc' is not a valid floating point value");
  EXPECT_TRUE(convert.is_exception);

  const FailureDescription overflow = DescribeFailure(std::make_exception_ptr(EOverflow()));
  EXPECT_EQ(overflow.class_name, "EOverflow");
  EXPECT_EQ(overflow.message, "Floating point overflow");
  EXPECT_TRUE(overflow.is_exception);
}

TEST(DescribeFailure, OtherObjectsGiveTheirTypeNameAndNoMessage) {
  const struct {
    std::exception_ptr failure;
    const char* class_name;
  } rows[] = {
      {std::make_exception_ptr(std::runtime_error("not shown")), "std::runtime_error"},
      {std::make_exception_ptr(42), "int"},
      {std::make_exception_ptr(Unrelated{}), "luntram::ui::(anonymous namespace)::Unrelated"},
  };
  for (const auto& row : rows) {
    const FailureDescription description = DescribeFailure(row.failure);
    EXPECT_EQ(description.class_name, row.class_name);
    EXPECT_EQ(description.message, "");
    EXPECT_FALSE(description.is_exception);
  }
}

struct DisplayRow {
  const char* platform;
  const char* display;
  const char* wayland_display;
  const char* reason;  // nullptr: the display is there
};

class MissingDisplayTest : public testing::TestWithParam<DisplayRow> {};

TEST_P(MissingDisplayTest, Rows) {
  const DisplayRow& row = GetParam();
  const std::optional<std::string> reason =
      MissingDisplay(row.platform, row.display, row.wayland_display);
  if (row.reason == nullptr) {
    EXPECT_FALSE(reason.has_value()) << *reason;
  } else {
    EXPECT_EQ(reason.value_or("(none)"), row.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MissingDisplayTest,
    testing::Values(DisplayRow{"", "", "",
                               "No display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
                    DisplayRow{"", ":0", "", nullptr}, DisplayRow{"", "", "wayland-0", nullptr},
                    DisplayRow{"xcb", "", "", "No display: DISPLAY is not set"},
                    DisplayRow{"xcb", "", "wayland-0", "No display: DISPLAY is not set"},
                    DisplayRow{"xcb", ":1", "", nullptr},
                    DisplayRow{"wayland", ":0", "", "No display: WAYLAND_DISPLAY is not set"},
                    DisplayRow{"wayland-egl", "", "wayland-1", nullptr},
                    DisplayRow{"wayland;xcb", ":0", "", nullptr},
                    DisplayRow{"wayland;xcb", "", "", "No display: WAYLAND_DISPLAY is not set"},
                    DisplayRow{"offscreen", "", "", nullptr},
                    DisplayRow{"xcb:nograb", "", "", "No display: DISPLAY is not set"},
                    DisplayRow{"vnc:size=800x600", "", "", nullptr}));

struct PlatformFailureRow {
  const char* fatal;
  std::optional<std::string_view> unopened_display;
  const char* message;
};

TEST(PlatformFailureMessage, SaysWhichDisplayCouldNotBeOpenedOrKeepsQtsReasonOnOneLine) {
  constexpr char kQtFatal[] =
      "This application failed to start because no Qt platform plugin could be initialized. "
      "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
      "offscreen, xcb.\n";
  const PlatformFailureRow rows[] = {
      {kQtFatal, ":4000", "The display \":4000\" could not be opened"},
      {kQtFatal, "host:0.0", "The display \"host:0.0\" could not be opened"},
      // A display name with line breaks in it still gives one line.
      {kQtFatal, ":1\r\n:2", "The display \":1 :2\" could not be opened"},
      {kQtFatal, std::nullopt,
       "This application failed to start because no Qt platform plugin could be initialized. "
       "Available platform plugins are: offscreen, xcb."},
      {"Could not find the Qt platform plugin \"nowhere\" in \"\"\r\n", std::nullopt,
       "Could not find the Qt platform plugin \"nowhere\" in \"\""},
  };
  for (const PlatformFailureRow& row : rows) {
    const std::string message = PlatformFailureMessage(row.fatal, row.unopened_display);
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace luntram::ui

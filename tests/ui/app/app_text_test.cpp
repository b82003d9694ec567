// The texts that need no window: title, start-up failure text, failure
// descriptions and the display check.
#include "app_text.h"

#include <QByteArray>
#include <QList>
#include <QTest>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Makes std::exception_ptr a metatype, so that a failure can be a column of a test table. The
// macro specialises a Qt template and so must stand outside the namespaces.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace luntram::ui {
namespace {

// Derives from nothing, so it is neither a std::exception nor part of the exception tree. Its name
// and namespaces are spelled out in an expected text below and must change together with it.
struct Unrelated {};

// Borrows the bytes without copying them, so `bytes` must outlive the view. The tests pass fetched
// locals, which last until the test returns.
std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name with `_data` adds, so the
// two must be renamed together. Slots without such a partner run once.
class AppTextTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitleFromProgramPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The path also serves as the row's name, so a failure report shows which path it was.
    const auto row = [](const char16_t* path, const char16_t* title) {
      QTest::newRow(QString::fromUtf16(path).toUtf8().constData())
          << QString::fromUtf16(path) << QString::fromUtf16(title);
    };
    // The folder and the extension go, the first character stays and the rest is lowered:
    // "SAMPLE.EXE" gives "Sample".
    row(u"/opt/SAMPLE.EXE", u"Sample");
    // The name is cut at its first dot, not its last.
    row(u"my.sample.tool.exe", u"my");
    row(u"/home/trader/README", u"Readme");
    // With the dot in front, nothing is left before it and the title is empty.
    row(u".sample.exe", u"");
    // The first letter is kept as it is, not raised to a capital.
    row(u"/usr/bin/luntram", u"luntram");
    // A dot in a folder name does not count; a backslash is no separator
    // here.
    row(u"/opt/v1.2/LUNTRAM", u"Luntram");
    // The whole path counts as the file name here: "C" is kept, the rest is lowered and the dot
    // ends it.
    row(u"C:\\Tools\\SAMPLE.EXE", u"C:\\tools\\sample");
    row(u"/opt/", u"");
    // Cyrillic and other letters are lowered by Unicode.
    row(u"/opt/ЛУНТРАМ.bin", u"Лунтрам");
    row(u"/opt/ÉCU-ÀÖ", u"Écu-àö");
    row(u"/opt/лУНТРАМ", u"лунтрам");
    // Outside the basic plane: one character each, first kept.
    row(u"/opt/\U00010400\U00010400", u"\U00010400\U00010428");
  }
  void applicationTitleFromProgramPath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  void applicationTitleKeepsAtMost255Characters() {
    const QString long_name = QString(300, u'Ж');
    // The folder and the extension do not use up the limit: of the 300 letters 255 remain, the
    // first as it was and 254 lowered.
    const QString title =
        ApplicationTitle(QStringLiteral("/opt/") + long_name + QStringLiteral(".exe"));
    QCOMPARE(title, u'Ж' + QString(254, u'ж'));
  }

  void applicationTitleNeverSplitsACharacterOutsideTheBasicPlane() {
    QString name;
    // Each of these characters takes two UTF-16 units, so the name has 300 characters but 600
    // units.
    for (int i = 0; i < 300; ++i) name += QString::fromUtf16(u"\U00010400");
    const QString title = ApplicationTitle(name);
    QCOMPARE(title.toUcs4().size(), kMaxTitleLength);
    // The limit counts characters, so the title has twice as many units. An odd limit counted in
    // units would cut a surrogate pair in half.
    QCOMPARE(title.size(), 2 * kMaxTitleLength);
  }

  void fileNameOfKeepsWhatFollowsTheLastSlash() {
    QCOMPARE(FileNameOf(u"/usr/local/bin/luntram"), QStringLiteral("luntram"));
    QCOMPARE(FileNameOf(u"luntram"), QStringLiteral("luntram"));
    // A null QString compares equal to an empty one, so this accepts either.
    QCOMPARE(FileNameOf(u"/opt/"), QString());
  }

  // Only a final period suppresses the added one, unlike the error box,
  // where a blank, a parenthesis or an exclamation mark does too.
  void startupFailureText_data() {
    QTest::addColumn<QByteArray>("class_name");
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    // Qt Test stores a bare literal as a QString, so the byte columns need an explicit QByteArray
    // while the text column does not.
    QTest::newRow("overflow") << QByteArray("EOverflow") << QByteArray("luntram") << quint32(0)
                              << QByteArray("Floating point overflow")
                              << "Exception EOverflow in module luntram at 00000000.\r\n"
                                 "Floating point overflow.\r\n";
    // The address is padded to eight upper-case hexadecimal digits: 0x4A2B gives 00004A2B.
    QTest::newRow("ends in a period")
        << QByteArray("EConvertError") << QByteArray("SAMPLE.EXE") << quint32(0x4A2B)
        << QByteArray("Ends in a period.")
        << "Exception EConvertError in module SAMPLE.EXE at 00004A2B.\r\n"
           "Ends in a period.\r\n";
    // An empty message gets no period, only its line end, so the text closes with two line ends.
    // The address is unsigned, with its top bit set here.
    QTest::newRow("no message") << QByteArray("Exception") << QByteArray("luntram")
                                << quint32(0xDEADBEEF) << QByteArray("")
                                << "Exception Exception in module luntram at DEADBEEF.\r\n\r\n";
    QTest::newRow("parenthesis") << QByteArray("std::runtime_error") << QByteArray("luntram")
                                 << quint32(0) << QByteArray("(see above)")
                                 << "Exception std::runtime_error in module luntram at "
                                    "00000000.\r\n(see above).\r\n";
    QTest::newRow("exclamation mark")
        << QByteArray("Exception") << QByteArray("luntram") << quint32(0) << QByteArray("Stop!")
        << "Exception Exception in module luntram at 00000000.\r\nStop!.\r\n";
    // The blank is not trimmed: the period goes after it.
    QTest::newRow("trailing blank")
        << QByteArray("Exception") << QByteArray("luntram") << quint32(0)
        << QByteArray("trailing blank ")
        << "Exception Exception in module luntram at 00000000.\r\ntrailing blank .\r\n";
    QTest::newRow("Cyrillic") << QByteArray("Exception") << QByteArray("луна") << quint32(0)
                              << QByteArray("Ошибка")
                              << "Exception Exception in module луна at 00000000.\r\nОшибка.\r\n";
  }
  void startupFailureText() {
    QFETCH(QByteArray, class_name);
    QFETCH(QByteArray, module);
    QFETCH(quint32, address);
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(
                 StartupFailureText(View(class_name), View(module), address, View(message))),
             text);
  }

  void describeFailureOfTheExceptionTreeGivesClassNameAndMessage() {
    const FailureDescription convert = DescribeFailure(
        std::make_exception_ptr(EConvertError("'abc' is not a valid floating point value")));
    // Classes of the tree are named without their namespace, unlike the other objects in the next
    // test.
    QCOMPARE(QString::fromStdString(convert.class_name), QString("EConvertError"));
    QCOMPARE(QString::fromStdString(convert.message),
             QString("'abc' is not a valid floating point value"));
    QVERIFY(convert.is_exception);

    // EOverflow is made without an argument and brings its own message.
    const FailureDescription overflow = DescribeFailure(std::make_exception_ptr(EOverflow()));
    QCOMPARE(QString::fromStdString(overflow.class_name), QString("EOverflow"));
    QCOMPARE(QString::fromStdString(overflow.message), QString("Floating point overflow"));
    QVERIFY(overflow.is_exception);
  }

  void describeFailureOfOtherObjectsGivesTheirTypeNameAndNoMessage_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("class_name");
    // The text given to the runtime_error must not turn up: for objects outside the tree the
    // message stays empty even if they carry one.
    QTest::newRow("std::runtime_error")
        << std::make_exception_ptr(std::runtime_error("not shown")) << "std::runtime_error";
    QTest::newRow("int") << std::make_exception_ptr(42) << "int";
    // The expected name is the full type name, with the unnamed namespace spelled as the demangler
    // writes it.
    QTest::newRow("a class of no tree")
        << std::make_exception_ptr(Unrelated{}) << "luntram::ui::(anonymous namespace)::Unrelated";
  }
  void describeFailureOfOtherObjectsGivesTheirTypeNameAndNoMessage() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, class_name);
    const FailureDescription description = DescribeFailure(failure);
    QCOMPARE(QString::fromStdString(description.class_name), class_name);
    QCOMPARE(QString::fromStdString(description.message), QString());
    QVERIFY(!description.is_exception);
  }

  void missingDisplay_data() {
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland_display");
    QTest::addColumn<QString>("reason");  // empty: the display is there
    const auto row = [](const char* platform, const char* display, const char* wayland_display,
                        const char* reason) {
      QTest::addRow("'%s' '%s' '%s'", platform, display, wayland_display)
          << QByteArray(platform) << QByteArray(display) << QByteArray(wayland_display)
          << QString::fromUtf8(reason);
    };
    // With no platform named, either variable is enough, so only the lack of both is a failure.
    row("", "", "", "No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    row("", ":0", "", "");
    row("", "", "wayland-0", "");
    row("xcb", "", "", "No display: DISPLAY is not set");
    // A named platform looks at its own variable alone: a Wayland display does not help xcb.
    row("xcb", "", "wayland-0", "No display: DISPLAY is not set");
    row("xcb", ":1", "", "");
    row("wayland", ":0", "", "No display: WAYLAND_DISPLAY is not set");
    // The variant "wayland-egl" is held to the same variable as "wayland".
    row("wayland-egl", "", "wayland-1", "");
    // In a list one usable platform is enough; here xcb has its display. When none has, as in the
    // next row, the reason names the variable of the first.
    row("wayland;xcb", ":0", "", "");
    row("wayland;xcb", "", "", "No display: WAYLAND_DISPLAY is not set");
    row("offscreen", "", "", "");
    // What follows the colon is the platform's options and does not affect the check.
    row("xcb:nograb", "", "", "No display: DISPLAY is not set");
    // Platforms that use neither variable, like this one and offscreen, are not reported as
    // lacking a display.
    row("vnc:size=800x600", "", "", "");
  }
  void missingDisplay() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland_display);
    QFETCH(QString, reason);
    const std::optional<std::string> missing =
        MissingDisplay(View(platform), View(display), View(wayland_display));
    // Checked first, so that a reason missing where one is expected fails here instead of skipping
    // the comparison below.
    QCOMPARE(missing.has_value(), !reason.isEmpty());
    if (missing) QCOMPARE(QString::fromStdString(*missing), reason);
  }

  void platformFailureMessageNamesTheDisplayOrKeepsQtsReasonOnOneLine_data() {
    QTest::addColumn<QByteArray>("fatal");
    QTest::addColumn<bool>("display_unopened");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("message");
    // Has a blank line inside and a line break at the end, so the rows cover both joining and
    // trimming.
    const QByteArray qt_fatal =
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "offscreen, xcb.\n";
    // When the display could not be opened, its name replaces Qt's text entirely.
    QTest::newRow(":4000") << qt_fatal << true << QByteArray(":4000")
                           << "The display \":4000\" could not be opened";
    QTest::newRow("host:0.0") << qt_fatal << true << QByteArray("host:0.0")
                              << "The display \"host:0.0\" could not be opened";
    // A display name with line breaks in it still gives one line.
    QTest::newRow("line breaks in the name") << qt_fatal << true << QByteArray(":1\r\n:2")
                                             << "The display \":1 :2\" could not be opened";
    // Without a display to blame, Qt's text stays, less the sentence about reinstalling; the line
    // breaks inside become one blank and the last one goes.
    QTest::newRow("no plugin") << qt_fatal << false << QByteArray()
                               << "This application failed to start because no Qt platform "
                                  "plugin could be initialized. Available platform plugins are: "
                                  "offscreen, xcb.";
    QTest::newRow("plugin not found")
        << QByteArray("Could not find the Qt platform plugin \"nowhere\" in \"\"\r\n") << false
        << QByteArray() << "Could not find the Qt platform plugin \"nowhere\" in \"\"";
  }
  void platformFailureMessageNamesTheDisplayOrKeepsQtsReasonOnOneLine() {
    QFETCH(QByteArray, fatal);
    QFETCH(bool, display_unopened);
    QFETCH(QByteArray, display);
    QFETCH(QString, message);
    // The flag, not an empty name, tells that no display is to blame: false passes no value at
    // all.
    const std::string shown = PlatformFailureMessage(
        View(fatal), display_unopened ? std::optional(View(display)) : std::nullopt);
    QCOMPARE(QString::fromStdString(shown), message);
    // Holds for each row whatever its expected text, so a new row cannot let a line break through
    // by expecting it.
    QCOMPARE(shown.find_first_of("\r\n"), std::string::npos);
  }
};

}  // namespace luntram::ui

// Supplies a main that makes no application object, so the functions tested here must work without
// one.
QTEST_APPLESS_MAIN(luntram::ui::AppTextTest)
#include "app_text_test.moc"

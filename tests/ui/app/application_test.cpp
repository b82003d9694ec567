// The application object under the offscreen platform: error boxes through
// the presenter seam, the window under an open box, the reading
// of the separators on a settings change, title and icon.
#include "application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "application_environment.h"
#include "luntram/errors.h"
#include "luntram/handler_border.h"
#include "luntram/separators.h"

namespace luntram::ui {
namespace {

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new test::ApplicationEnvironment("application_test"));
using test::g_application;

// A form with an input and a button, as the main form has.
class TestForm : public QWidget {
 public:
  TestForm() : edit(new QLineEdit(this)), button(new QPushButton(QStringLiteral("Go"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(button);
    setWindowTitle(QStringLiteral("Лунтрам"));
  }
  QLineEdit* edit;
  QPushButton* button;
};

TestForm* g_form = nullptr;

// What the presenter saw of one box and of the program at that moment.
struct ShownBox {
  BoxContent content;
  // Whether the form or its input was disabled as a widget, drawn greyed.
  bool form_greyed;
};

class ApplicationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_application->CreateForm(g_form);
    g_form->show();
    g_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g_form));
  }

  void SetUp() override {
    g_form->edit->setFocus();
    previous_ = g_application->SetBoxPresenter([this](const BoxContent& box) {
      shown_.push_back({box, !g_form->isEnabled() || !g_form->edit->isEnabled()});
    });
  }
  void TearDown() override { g_application->SetBoxPresenter(std::move(previous_)); }

  // A handler that fails, run the way every slot of the program runs.
  template <class Failure>
  static void FailInHandler(Failure failure) {
    RunHandler([&] { throw failure; });
  }

  std::vector<ShownBox> shown_;

 private:
  BoxPresenter previous_;
};

TEST_F(ApplicationTest, TitleComesFromTheProgramFile) {
  EXPECT_EQ(g_application->Title(), QStringLiteral("application_test"));
  // Taskbars take the WM_CLASS class (the application name) and the icon
  // name; the title bar keeps the form's own caption.
  EXPECT_EQ(QApplication::applicationName(), g_application->Title());
  EXPECT_EQ(g_form->windowIconText(), g_application->Title());
  EXPECT_EQ(g_form->windowTitle(), QStringLiteral("Лунтрам"));
}

struct ErrorBoxRow {
  std::exception_ptr failure;
  const char* text;
};

TEST_F(ApplicationTest, EachFailureOfTheExceptionTreeGivesOneErrorBox) {
  const ErrorBoxRow rows[] = {
      {std::make_exception_ptr(EConvertError("'abc' is not a valid floating point value")),
       "'abc' is not a valid floating point value."},
      {std::make_exception_ptr(EConvertError("'' is not a valid floating point value")),
       "'' is not a valid floating point value."},
      {std::make_exception_ptr(EOverflow()), "Floating point overflow."},
      {std::make_exception_ptr(EZeroDivide()), "Floating point division by zero."},
      {std::make_exception_ptr(Exception("Ends in a parenthesis (x)")),
       "Ends in a parenthesis (x)"},
      {std::make_exception_ptr(Exception("Кончается буквой ж")), "Кончается буквой ж."},
  };
  for (const ErrorBoxRow& row : rows) {
    shown_.clear();
    RunHandler([&] { std::rethrow_exception(row.failure); });
    ASSERT_EQ(shown_.size(), 1u) << row.text;
    EXPECT_EQ(shown_[0].content.text, QString::fromUtf8(row.text));
    EXPECT_EQ(shown_[0].content.title, g_application->Title());
    EXPECT_EQ(shown_[0].content.icon, QMessageBox::Critical);
  }
}

TEST_F(ApplicationTest, TheWindowIsNotGreyedUnderTheBoxAndIsUsableAfterwards) {
  FailInHandler(EOverflow());
  FailInHandler(EConvertError("'x' is not a valid floating point value"));
  ASSERT_EQ(shown_.size(), 2u);
  for (const ShownBox& box : shown_) EXPECT_FALSE(box.form_greyed);
  EXPECT_TRUE(g_form->isEnabled());
  EXPECT_TRUE(g_form->button->isEnabled());
  // The focus is back where it was before the failure.
  EXPECT_EQ(QApplication::focusWidget(), g_form->edit);
}

TEST_F(ApplicationTest, OtherFailureObjectsGetTheStartUpTextAndTheProgramGoesOn) {
  FailInHandler(std::runtime_error("not a message of ours"));
  FailInHandler(7);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].content.title, QStringLiteral("Application Error"));
  EXPECT_EQ(shown_[0].content.text,
            QStringLiteral("Exception std::runtime_error in module application_test at "
                           "00000000.\r\n\r\n"));
  EXPECT_EQ(shown_[1].content.text,
            QStringLiteral("Exception int in module application_test at 00000000.\r\n\r\n"));
  EXPECT_EQ(shown_[1].content.icon, QMessageBox::Critical);
  EXPECT_TRUE(g_form->isEnabled());
  EXPECT_TRUE(g_form->isVisible());
}

TEST_F(ApplicationTest, StartUpFailureBox) {
  g_application->ShowStartupFailure(std::make_exception_ptr(EOverflow()));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].content.title, QStringLiteral("Application Error"));
  EXPECT_EQ(shown_[0].content.text,
            QStringLiteral("Exception EOverflow in module application_test at 00000000.\r\n"
                           "Floating point overflow.\r\n"));
  EXPECT_EQ(shown_[0].content.icon, QMessageBox::Critical);
}

TEST_F(ApplicationTest, QtsOwnCommandLineOptionsChangeNothing) {
  // The environment passes -reverse -qwindowtitle Wrong after the name.
  EXPECT_EQ(QCoreApplication::arguments(), QStringList{QStringLiteral("application_test")});
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(g_form->windowTitle(), QStringLiteral("Лунтрам"));
  EXPECT_EQ(g_form->windowHandle()->title(), QStringLiteral("Лунтрам"));
}

TEST(ApplicationFont, LiberationSansIsBuiltIn) {
  bool registered = false;
  // The application's own fonts are numbered from 0 in the order added.
  for (int id = 0; id < 8; ++id)
    registered = registered || QFontDatabase::applicationFontFamilies(id).contains(
                                   QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(registered);
}

struct UiLanguagesRow {
  QStringList languages;
  bool russian;
};

TEST(QtTranslation, LoadedForARussianUserInterfaceOnly) {
  const UiLanguagesRow rows[] = {
      {{QStringLiteral("ru-RU")}, true},
      {{QStringLiteral("ru"), QStringLiteral("en-US")}, true},
      {{QStringLiteral("en-US"), QStringLiteral("ru-RU")}, false},
      {{QStringLiteral("uk-UA")}, false},
      {{QStringLiteral("de-DE")}, false},
      {{QStringLiteral("C")}, false},
      {{}, false},
  };
  for (const UiLanguagesRow& row : rows)
    EXPECT_EQ(IsRussianUi(row.languages), row.russian) << row.languages.join(u',').toStdString();

  // The edit box's context menu in Russian.
  const std::unique_ptr<QTranslator> translator = LoadQtRussianTranslation();
  ASSERT_TRUE(translator);
  EXPECT_EQ(translator->translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
  EXPECT_EQ(translator->translate("QLineEdit", "Select All"), QStringLiteral("Выделить всё"));
}

TEST(QtTranslation, TheApplicationSpeaksRussianWhenTheInterfaceLanguageIsRussian) {
  ASSERT_STREQ(std::getenv("LANGUAGE"), "ru");  // set by the test's environment
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
}

// What one box of the program's own presenter looked like while it was open.
struct OpenBox {
  QWidget* parent = nullptr;
  Qt::WindowFlags flags;
  Qt::WindowModality modality = Qt::NonModal;
  bool enabled = false;
  QString title;
  QString text;
  qint64 icon_key = 0;
  bool icon_shown = false;
  QRect geometry;
  QRect available;
  // The OK button on the screen; whether the text's label is tall enough for
  // all its lines at its width and lies within the box.
  QRect button;
  bool text_whole = false;
  qint64 ok_icon_key = 0;
};

// Shows `box` through the program's presenter and dismisses it with its OK
// button once it is open.
OpenBox PresentAndDismiss(MessageBoxPresenter& presenter, const BoxContent& box) {
  OpenBox seen;
  QTimer::singleShot(0, [&seen] {
    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (message == nullptr) return;
    seen = {message->parentWidget(),
            message->windowFlags(),
            message->windowModality(),
            message->isEnabled(),
            message->windowTitle(),
            message->text(),
            message->iconPixmap().cacheKey(),
            !message->iconPixmap().isNull(),
            message->frameGeometry(),
            message->screen()->availableGeometry(),
            QRect(),
            false};
    QAbstractButton* ok = message->button(QMessageBox::Ok);
    seen.button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    seen.ok_icon_key = ok->icon().cacheKey();
    if (const auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      seen.text_whole = label->height() >= label->heightForWidth(label->width()) &&
                        message->rect().contains(label->geometry());
    ok->click();
  });
  presenter(box);
  return seen;
}

TEST_F(ApplicationTest, TheProgramsBoxBelongsToItsWindowInAFixedDialogFrame) {
  MessageBoxPresenter presenter;
  const OpenBox owned = PresentAndDismiss(
      presenter, {QStringLiteral("Luntram"), QStringLiteral("Floating point overflow."),
                  QMessageBox::Critical, g_form});
  EXPECT_EQ(owned.parent, g_form);
  EXPECT_EQ(owned.modality, Qt::ApplicationModal);
  EXPECT_TRUE(owned.enabled);
  EXPECT_EQ(owned.title, QStringLiteral("Luntram"));
  EXPECT_EQ(owned.text, QStringLiteral("Floating point overflow."));
  EXPECT_EQ(owned.flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(owned.flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint));
  EXPECT_FALSE(owned.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(owned.icon_shown);

  // An empty application title stays empty; a start-up box has no owner.
  const OpenBox alone = PresentAndDismiss(
      presenter, {QString(), QStringLiteral("x"), QMessageBox::Critical, nullptr});
  EXPECT_EQ(alone.parent, nullptr);
  EXPECT_EQ(alone.title, QString());
  // Every box shows the one icon image of the run.
  EXPECT_EQ(alone.icon_key, owned.icon_key);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Under the program's box the window takes no click, as the box is
// application-modal, and its entry is not repainted: every paint of an entry
// lays out all of its text, a large part of a second for a megabyte.
TEST_F(ApplicationTest, UnderTheProgramsBoxTheWindowTakesNoClickAndItsEntryIsNotRepainted) {
  g_form->edit->setText(QStringLiteral("1,30000"));
  // The command runs with the focus on its button, as after a click on it.
  g_form->button->setFocus();
  QApplication::processEvents();
  int clicks = 0;
  const QMetaObject::Connection counting =
      QObject::connect(g_form->button, &QPushButton::clicked, [&clicks] { ++clicks; });
  const QPoint on_button = g_form->button->mapTo(g_form, g_form->button->rect().center());
  const auto click = [on_button] {
    QTest::mouseClick(g_form->windowHandle(), Qt::LeftButton, {}, on_button);
  };
  MessageBoxPresenter presenter;
  g_application->SetBoxPresenter([&](const BoxContent& box) {
    QTimer::singleShot(0, click);
    PresentAndDismiss(presenter, box);
  });
  const PaintCount edit(g_form->edit);

  FailInHandler(EOverflow());
  QApplication::processEvents();
  const int clicks_under_box = clicks;
  const int edit_paints = edit.paints;
  click();
  QObject::disconnect(counting);

  EXPECT_EQ(clicks_under_box, 0);
  EXPECT_EQ(clicks, 1);  // the same click reaches the button once the box is gone
  EXPECT_EQ(edit_paints, 0);
}

// A style that puts icons on dialog buttons, as the X11 desktops' do.
class ButtonIconsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// Each new button icon, once painted, stays in the pixmap cache under a key
// of its own: every box's OK button shows the one icon of the run.
TEST_F(ApplicationTest, EveryBoxHasTheOneButtonIconOfTheRun) {
  const QString style_name = QApplication::style()->name();
  QApplication::setStyle(new ButtonIconsStyle);
  MessageBoxPresenter presenter;
  const BoxContent box{QStringLiteral("Luntram"), QStringLiteral("x"), QMessageBox::Critical,
                       g_form};
  const OpenBox first = PresentAndDismiss(presenter, box);
  const OpenBox second = PresentAndDismiss(presenter, box);
  QApplication::setStyle(style_name);
  EXPECT_NE(first.ok_icon_key, QIcon().cacheKey());
  EXPECT_EQ(second.ok_icon_key, first.ok_icon_key);
}

// A megabyte entry quoted in the message, in the shapes that once gave boxes
// 32,767 pixels tall or wider than the screen (a quote with no place to break
// a line): the box fits the screen, the quote shortened in it.
TEST_F(ApplicationTest, ABoxWithAMegabyteQuoteStaysOnTheScreen) {
  constexpr qsizetype kQuoteSize = 1 << 20;
  MessageBoxPresenter presenter;
  for (const QString& unit : {QStringLiteral("0123456789,abc "), QStringLiteral("1,3\n"),
                              QStringLiteral("0123456789,abc")}) {
    const QString quote = unit.repeated(kQuoteSize / unit.size());
    const QString text = "'" + quote + "' is not a valid floating point value.";
    const OpenBox box = PresentAndDismiss(
        presenter, {QStringLiteral("Luntram"), text, QMessageBox::Critical, g_form});
    EXPECT_TRUE(box.available.contains(box.geometry))
        << qPrintable(unit) << ": box " << box.geometry.width() << "x" << box.geometry.height();
    EXPECT_TRUE(box.available.contains(box.button)) << qPrintable(unit);
    EXPECT_TRUE(box.text_whole) << qPrintable(unit);
    EXPECT_LT(box.text.size(), text.size() / 100) << qPrintable(unit);
    EXPECT_TRUE(box.text.endsWith(quote.right(4) + "' is not a valid floating point value."))
        << qPrintable(unit);
  }
}

TEST_F(ApplicationTest, AFailureBoxIsOwnedByTheVisibleMainForm) {
  FailInHandler(EOverflow());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].content.owner, g_form);
}

enum class NoticeTarget { Application, Form };

struct LocaleRow {
  const char* locale;
  NoticeTarget target;
  const char* decimal;
  const char* thousand;
};

TEST_F(ApplicationTest, SettingsChangeReadsTheSeparatorsAgain) {
  const LocaleRow rows[] = {
      {"ru_RU.UTF-8", NoticeTarget::Application, ",", "\u202F"},
      {"en_US.UTF-8", NoticeTarget::Form, ".", ","},
      {"de_DE.UTF-8", NoticeTarget::Application, ",", "."},
      {"C", NoticeTarget::Form, ".", ""},
  };
  for (const LocaleRow& row : rows) {
    SetRegionalSeparators({*Separator::FromUtf8("#"), *Separator::FromUtf8("#")});
    ASSERT_EQ(setenv("LC_ALL", row.locale, 1), 0);
    if (row.target == NoticeTarget::Application) {
      QCoreApplication::postEvent(g_application, new QEvent(QEvent::LocaleChange));
      QCoreApplication::processEvents();
    } else {
      QEvent notice(QEvent::LocaleChange);
      QCoreApplication::sendEvent(g_form, &notice);
    }
    EXPECT_EQ(DecimalMark().View(), row.decimal) << row.locale;
    EXPECT_EQ(ThousandMark().View(), row.thousand) << row.locale;
  }
  unsetenv("LC_ALL");
  LoadRegionalSeparators();
}

// The taskbar, the task switcher and the title bar each take their own size;
// the theme's PNG of that size shows the same picture, transparency included.
TEST(ApplicationIcon, HasEachSizeAsTheThemeShowsIt) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    const QImage from_ico =
        icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage from_png = QImage(QStringLiteral(LUNTRAM_ICON_DIR "/luntram-%1.png").arg(size))
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(from_png.size(), QSize(size, size));
    EXPECT_EQ(from_ico, from_png);
  }
}

TEST(ApplicationIcon, FileStartsWithTheFourBitImageOf744Bytes) {
  QFile file(QStringLiteral(":/luntram/MAINICON.ico"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 6 + 16);
  const auto u8 = [&](int at) { return static_cast<unsigned char>(bytes[at]); };
  const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
  const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  EXPECT_EQ(u16(2), 1);  // icon
  const int images = u16(4);
  const quint32 first = u32(18);
  ASSERT_EQ(first, 6u + 16u * static_cast<quint32>(images));
  ASSERT_GE(bytes.size(), static_cast<qsizetype>(first) + 744);
  EXPECT_EQ(u8(6), 32);   // width
  EXPECT_EQ(u8(7), 32);   // height
  EXPECT_EQ(u8(8), 4);    // colour count as recorded
  EXPECT_EQ(u16(10), 1);  // planes
  EXPECT_EQ(u16(12), 4);  // bits per pixel
  EXPECT_EQ(u32(14), 744u);
  const int image = static_cast<int>(first);
  EXPECT_EQ(u32(image), 40u);      // BITMAPINFOHEADER
  EXPECT_EQ(u32(image + 8), 64u);  // colour rows and mask rows
  EXPECT_EQ(u16(image + 14), 4);
}

// Desktops find the window's entry, and the entry its theme icon, by one id.
TEST(DesktopEntry, NamedByTheDesktopFileNameWithItsIcon) {
  const QString id = QGuiApplication::desktopFileName();
  EXPECT_EQ(id, QStringLiteral(LUNTRAM_APP_ID));
  QFile entry(QStringLiteral(LUNTRAM_DESKTOP_FILE));
  EXPECT_EQ(QFileInfo(entry).fileName(), id + QStringLiteral(".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Icon=") + id)) << lines.join(u'|').toStdString();
}

}  // namespace
}  // namespace luntram::ui

// The application object under the offscreen platform: error boxes through
// the presenter seam, the window under an open box, the reading
// of the separators on a settings change, title and icon.
#include "application.h"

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
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

#include "application_environment.h"
#include "luntram/errors.h"
#include "luntram/handler_border.h"
#include "luntram/separators.h"

Q_DECLARE_METATYPE(std::exception_ptr)

namespace luntram::ui {
namespace {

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

// What the presenter saw of one box and of the program at that moment.
struct ShownBox {
  BoxContent content;
  // Whether the form or its input was disabled as a widget, drawn greyed.
  bool form_greyed;
};

// A handler that fails, run the way every slot of the program runs.
template <class Failure>
void FailInHandler(Failure failure) {
  RunHandler([&] { throw failure; });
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

// A style that puts icons on dialog buttons, as the X11 desktops' do.
class ButtonIconsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

// One form for all tests, shown, and a presenter that records the boxes
// instead of showing them.
class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    g_application->CreateForm(form_);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void init() {
    shown_.clear();
    form_->edit->setFocus();
    previous_ = g_application->SetBoxPresenter([this](const BoxContent& box) {
      shown_.push_back({box, !form_->isEnabled() || !form_->edit->isEnabled()});
    });
  }
  void cleanup() { g_application->SetBoxPresenter(std::move(previous_)); }

  void titleComesFromTheProgramFile() {
    QCOMPARE(g_application->Title(), QStringLiteral("application_test"));
    // Taskbars take the WM_CLASS class (the application name) and the icon
    // name; the title bar keeps the form's own caption.
    QCOMPARE(QApplication::applicationName(), g_application->Title());
    QCOMPARE(form_->windowIconText(), g_application->Title());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Лунтрам"));
  }

  void eachFailureOfTheExceptionTreeGivesOneErrorBox_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* text, std::exception_ptr failure) {
      QTest::newRow(text) << failure << QString::fromUtf8(text);
    };
    row("'abc' is not a valid floating point value.",
        std::make_exception_ptr(EConvertError("'abc' is not a valid floating point value")));
    row("'' is not a valid floating point value.",
        std::make_exception_ptr(EConvertError("'' is not a valid floating point value")));
    row("Floating point overflow.", std::make_exception_ptr(EOverflow()));
    row("Floating point division by zero.", std::make_exception_ptr(EZeroDivide()));
    row("Ends in a parenthesis (x)",
        std::make_exception_ptr(Exception("Ends in a parenthesis (x)")));
    row("Кончается буквой ж.", std::make_exception_ptr(Exception("Кончается буквой ж")));
  }
  void eachFailureOfTheExceptionTreeGivesOneErrorBox() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    RunHandler([&] { std::rethrow_exception(failure); });
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].content.text, text);
    QCOMPARE(shown_[0].content.title, g_application->Title());
    QCOMPARE(shown_[0].content.icon, QMessageBox::Critical);
  }

  void theWindowIsNotGreyedUnderTheBoxAndIsUsableAfterwards() {
    FailInHandler(EOverflow());
    FailInHandler(EConvertError("'x' is not a valid floating point value"));
    QCOMPARE(shown_.size(), std::size_t(2));
    for (const ShownBox& box : shown_) QVERIFY(!box.form_greyed);
    QVERIFY(form_->isEnabled());
    QVERIFY(form_->button->isEnabled());
    // The focus is back where it was before the failure.
    QCOMPARE(QApplication::focusWidget(), form_->edit);
  }

  void otherFailureObjectsGetTheStartUpTextAndTheProgramGoesOn() {
    FailInHandler(std::runtime_error("not a message of ours"));
    FailInHandler(7);
    QCOMPARE(shown_.size(), std::size_t(2));
    QCOMPARE(shown_[0].content.title, QStringLiteral("Application Error"));
    QCOMPARE(shown_[0].content.text,
             QStringLiteral("Exception std::runtime_error in module application_test at "
                            "00000000.\r\n\r\n"));
    QCOMPARE(shown_[1].content.text,
             QStringLiteral("Exception int in module application_test at 00000000.\r\n\r\n"));
    QCOMPARE(shown_[1].content.icon, QMessageBox::Critical);
    QVERIFY(form_->isEnabled());
    QVERIFY(form_->isVisible());
  }

  void startUpFailureBox() {
    g_application->ShowStartupFailure(std::make_exception_ptr(EOverflow()));
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].content.title, QStringLiteral("Application Error"));
    QCOMPARE(shown_[0].content.text,
             QStringLiteral("Exception EOverflow in module application_test at 00000000.\r\n"
                            "Floating point overflow.\r\n"));
    QCOMPARE(shown_[0].content.icon, QMessageBox::Critical);
  }

  void qtsOwnCommandLineOptionsChangeNothing() {
    // The test's main passes -reverse -qwindowtitle Wrong after the name.
    QCOMPARE(QCoreApplication::arguments(), QStringList{QStringLiteral("application_test")});
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(form_->windowTitle(), QStringLiteral("Лунтрам"));
    QCOMPARE(form_->windowHandle()->title(), QStringLiteral("Лунтрам"));
  }

  void theProgramsBoxBelongsToItsWindowInAFixedDialogFrame() {
    MessageBoxPresenter presenter;
    const OpenBox owned = PresentAndDismiss(
        presenter, {QStringLiteral("Luntram"), QStringLiteral("Floating point overflow."),
                    QMessageBox::Critical, form_});
    QCOMPARE(owned.parent, form_);
    QCOMPARE(owned.modality, Qt::ApplicationModal);
    QVERIFY(owned.enabled);
    QCOMPARE(owned.title, QStringLiteral("Luntram"));
    QCOMPARE(owned.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(owned.flags & Qt::WindowType_Mask, Qt::WindowFlags(Qt::Dialog));
    QVERIFY(owned.flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint));
    QVERIFY(!(owned.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(owned.icon_shown);

    // An empty application title stays empty; a start-up box has no owner.
    const OpenBox alone = PresentAndDismiss(
        presenter, {QString(), QStringLiteral("x"), QMessageBox::Critical, nullptr});
    QCOMPARE(alone.parent, nullptr);
    QCOMPARE(alone.title, QString());
    // Every box shows the one icon image of the run.
    QCOMPARE(alone.icon_key, owned.icon_key);
  }

  // Under the program's box the window takes no click, as the box is
  // application-modal, and its entry is not repainted: every paint of an
  // entry lays out all of its text, a large part of a second for a megabyte.
  void underTheProgramsBoxTheWindowTakesNoClickAndItsEntryIsNotRepainted() {
    form_->edit->setText(QStringLiteral("1,30000"));
    // The command runs with the focus on its button, as after a click on it.
    form_->button->setFocus();
    QApplication::processEvents();
    int clicks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(form_->button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPoint on_button = form_->button->mapTo(form_, form_->button->rect().center());
    const auto click = [this, on_button] {
      QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, on_button);
    };
    MessageBoxPresenter presenter;
    g_application->SetBoxPresenter([&](const BoxContent& box) {
      QTimer::singleShot(0, click);
      PresentAndDismiss(presenter, box);
    });
    const PaintCount edit(form_->edit);

    FailInHandler(EOverflow());
    QApplication::processEvents();
    const int clicks_under_box = clicks;
    const int edit_paints = edit.paints;
    click();
    QObject::disconnect(counting);

    QCOMPARE(clicks_under_box, 0);
    QCOMPARE(clicks, 1);  // the same click reaches the button once the box is gone
    QCOMPARE(edit_paints, 0);
  }

  // Each new button icon, once painted, stays in the pixmap cache under a key
  // of its own: every box's OK button shows the one icon of the run.
  void everyBoxHasTheOneButtonIconOfTheRun() {
    const QString style_name = QApplication::style()->name();
    QApplication::setStyle(new ButtonIconsStyle);
    const auto restore_style = qScopeGuard([&] { QApplication::setStyle(style_name); });
    MessageBoxPresenter presenter;
    const BoxContent box{QStringLiteral("Luntram"), QStringLiteral("x"), QMessageBox::Critical,
                         form_};
    const OpenBox first = PresentAndDismiss(presenter, box);
    const OpenBox second = PresentAndDismiss(presenter, box);
    QVERIFY(first.ok_icon_key != QIcon().cacheKey());
    QCOMPARE(second.ok_icon_key, first.ok_icon_key);
  }

  // A megabyte entry quoted in the message, in the shapes that once gave
  // boxes 32,767 pixels tall or wider than the screen (a quote with no place
  // to break a line): the box fits the screen, the quote shortened in it.
  void aBoxWithAMegabyteQuoteStaysOnTheScreen_data() {
    QTest::addColumn<QString>("unit");
    QTest::newRow("broken by blanks") << QStringLiteral("0123456789,abc ");
    QTest::newRow("broken by lines") << QStringLiteral("1,3\n");
    QTest::newRow("unbroken") << QStringLiteral("0123456789,abc");
  }
  void aBoxWithAMegabyteQuoteStaysOnTheScreen() {
    QFETCH(QString, unit);
    constexpr qsizetype kQuoteSize = 1 << 20;
    MessageBoxPresenter presenter;
    const QString quote = unit.repeated(kQuoteSize / unit.size());
    const QString text = "'" + quote + "' is not a valid floating point value.";
    const OpenBox box = PresentAndDismiss(
        presenter, {QStringLiteral("Luntram"), text, QMessageBox::Critical, form_});
    QVERIFY2(box.available.contains(box.geometry),
             qPrintable(
                 QStringLiteral("box %1x%2").arg(box.geometry.width()).arg(box.geometry.height())));
    QVERIFY(box.available.contains(box.button));
    QVERIFY(box.text_whole);
    QVERIFY(box.text.size() < text.size() / 100);
    QVERIFY(box.text.endsWith(quote.right(4) + "' is not a valid floating point value."));
  }

  void aFailureBoxIsOwnedByTheVisibleMainForm() {
    FailInHandler(EOverflow());
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].content.owner, form_);
  }

  void settingsChangeReadsTheSeparatorsAgain_data() {
    QTest::addColumn<QByteArray>("locale");
    // Whether the notice comes to the application object or to the form.
    QTest::addColumn<bool>("to_application");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousand");
    QTest::newRow("ru_RU.UTF-8") << QByteArray("ru_RU.UTF-8") << true << ","
                                 << "\u202F";
    QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << false << "."
                                 << ",";
    QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8") << true << ","
                                 << ".";
    QTest::newRow("C") << QByteArray("C") << false << "."
                       << "";
  }
  void settingsChangeReadsTheSeparatorsAgain() {
    QFETCH(QByteArray, locale);
    QFETCH(bool, to_application);
    QFETCH(QString, decimal);
    QFETCH(QString, thousand);
    const auto restore = qScopeGuard([] {
      unsetenv("LC_ALL");
      LoadRegionalSeparators();
    });
    SetRegionalSeparators({*Separator::FromUtf8("#"), *Separator::FromUtf8("#")});
    QCOMPARE(setenv("LC_ALL", locale.constData(), 1), 0);
    if (to_application) {
      QCoreApplication::postEvent(g_application, new QEvent(QEvent::LocaleChange));
      QCoreApplication::processEvents();
    } else {
      QEvent notice(QEvent::LocaleChange);
      QCoreApplication::sendEvent(form_, &notice);
    }
    QCOMPARE(QString::fromUtf8(DecimalMark().View()), decimal);
    QCOMPARE(QString::fromUtf8(ThousandMark().View()), thousand);
  }

  void liberationSansIsBuiltIn() {
    bool registered = false;
    // The application's own fonts are numbered from 0 in the order added.
    for (int id = 0; id < 8; ++id)
      registered = registered || QFontDatabase::applicationFontFamilies(id).contains(
                                     QStringLiteral("Liberation Sans"));
    QVERIFY(registered);
  }

  void qtTranslationLoadedForARussianUserInterfaceOnly_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<bool>("russian");
    QTest::newRow("ru-RU") << QStringList{"ru-RU"} << true;
    QTest::newRow("ru,en-US") << QStringList{"ru", "en-US"} << true;
    QTest::newRow("en-US,ru-RU") << QStringList{"en-US", "ru-RU"} << false;
    QTest::newRow("uk-UA") << QStringList{"uk-UA"} << false;
    QTest::newRow("de-DE") << QStringList{"de-DE"} << false;
    QTest::newRow("C") << QStringList{"C"} << false;
    QTest::newRow("none") << QStringList{} << false;
  }
  void qtTranslationLoadedForARussianUserInterfaceOnly() {
    QFETCH(QStringList, languages);
    QFETCH(bool, russian);
    QCOMPARE(IsRussianUi(languages), russian);
  }

  // The edit box's context menu in Russian.
  void qtRussianTranslationTranslatesTheEditBoxMenu() {
    const std::unique_ptr<QTranslator> translator = LoadQtRussianTranslation();
    QVERIFY(translator);
    QCOMPARE(translator->translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
    QCOMPARE(translator->translate("QLineEdit", "Select All"), QStringLiteral("Выделить всё"));
  }

  void theApplicationSpeaksRussianWhenTheInterfaceLanguageIsRussian() {
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("ru"));  // set by the test's environment
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
  }

  // The taskbar, the task switcher and the title bar each take their own size;
  // the theme's PNG of that size shows the same picture, transparency included.
  void iconHasEachSizeAsTheThemeShowsIt_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 256}) QTest::addRow("%d", size) << size;
  }
  void iconHasEachSizeAsTheThemeShowsIt() {
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage from_ico =
        icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage from_png = QImage(QStringLiteral(LUNTRAM_ICON_DIR "/luntram-%1.png").arg(size))
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(from_png.size(), QSize(size, size));
    QCOMPARE(from_ico, from_png);
  }

  void iconFileStartsWithTheFourBitImageOf744Bytes() {
    QFile file(QStringLiteral(":/luntram/MAINICON.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() >= 6 + 16);
    const auto u8 = [&](int at) { return static_cast<unsigned char>(bytes[at]); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    QCOMPARE(u16(2), 1);  // icon
    const int images = u16(4);
    const quint32 first = u32(18);
    QCOMPARE(first, 6u + 16u * static_cast<quint32>(images));
    QVERIFY(bytes.size() >= static_cast<qsizetype>(first) + 744);
    QCOMPARE(u8(6), 32);   // width
    QCOMPARE(u8(7), 32);   // height
    QCOMPARE(u8(8), 4);    // colour count as recorded
    QCOMPARE(u16(10), 1);  // planes
    QCOMPARE(u16(12), 4);  // bits per pixel
    QCOMPARE(u32(14), 744u);
    const int image = static_cast<int>(first);
    QCOMPARE(u32(image), 40u);      // BITMAPINFOHEADER
    QCOMPARE(u32(image + 8), 64u);  // colour rows and mask rows
    QCOMPARE(u16(image + 14), 4);
  }

  // Desktops find the window's entry, and the entry its theme icon, by one id.
  void desktopEntryNamedByTheDesktopFileNameWithItsIcon() {
    const QString id = QGuiApplication::desktopFileName();
    QCOMPARE(id, QStringLiteral(LUNTRAM_APP_ID));
    QFile entry(QStringLiteral(LUNTRAM_DESKTOP_FILE));
    QCOMPARE(QFileInfo(entry).fileName(), id + QStringLiteral(".desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("Icon=") + id), qPrintable(lines.join(u'|')));
  }

 private:
  TestForm* form_ = nullptr;
  std::vector<ShownBox> shown_;
  BoxPresenter previous_;
};

}  // namespace luntram::ui

int main(int argc, char** argv) {
  return luntram::test::RunUnderApplication<luntram::ui::ApplicationTest>(argc, argv,
                                                                          "application_test");
}

#include "application_test.moc"

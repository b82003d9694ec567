#include "application.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <cstddef>

#include "app_text.h"
#include "luntram/box_text.h"
#include "luntram/errors.h"
#include "luntram/failure_box.h"
#include "luntram/separators.h"
#include "x11_window.h"

// The resources live in a static library: their registration must be
// referenced, and from the global namespace.
static void InitLuntramResources() {
  Q_INIT_RESOURCE(luntram);
  Q_INIT_RESOURCE(embedded);
}

namespace luntram::ui {
namespace {

const QString kIconPath = QStringLiteral(":/luntram/MAINICON.ico");
// The face of the window, built in so that its layout never depends on the
// fonts of the machine.
const QString kFontPath = QStringLiteral(":/luntram/fonts/LiberationSans-Regular.ttf");
const QString kQtRussianPath = QStringLiteral(":/luntram/translations/qtbase_ru.qm");

// A dialog frame with a title and a close button: nothing to minimise (a
// minimised box would leave its owner taking no input with no box in sight),
// maximise or resize.
constexpr Qt::WindowFlags kBoxFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// While a box is open the program's other windows take no input: the box is
// application-modal, so Qt holds back their keys and clicks and they go on
// repainting. They are not disabled as widgets: that would grey every control
// for the time of the box, and repaint them all twice, a megabyte entry text
// taking a large part of a second each time. Afterwards the active window and
// the focus are as they were.
class ActivationKept {
 public:
  ActivationKept() : active_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
  ~ActivationKept() {
    if (active_) active_->activateWindow();
    if (focus_) focus_->setFocus();
  }
  ActivationKept(const ActivationKept&) = delete;
  ActivationKept& operator=(const ActivationKept&) = delete;

 private:
  QPointer<QWidget> active_;
  QPointer<QWidget> focus_;
};

// QMessageBox sizes itself as it is shown: a text wider than the screen is
// wrapped at the screen's width, but the box's margins come on top, so a
// quote with no place to break a line made the box wider than the screen and
// its button partly off it. Once sized, a box too wide narrows to the
// screen's available width, the window frame included.
class ScreenBoundBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const int frame = frameGeometry().width() - width();
    const int most = screen()->availableGeometry().width() - frame;
    if (width() <= most) return;
    setFixedSize(most, layout()->totalHeightForWidth(most));
  }
};

// How much of a long quote the box shows. Its label lays the text out
// several times while the box sizes itself, shaping each character in the
// font or a fallback one: 1,600 characters of a paste of random bytes, in
// many scripts, took 70 ms of the command's 110. Six lines' worth keep the
// quote's beginning and end readable.
constexpr luntram::form::Screenful kBoxQuote{480, 6};

// The picture QMessageBox shows for `kind`, at the size the style gives it.
QPixmap StandardBoxIcon(QMessageBox::Icon kind) {
  QStyle::StandardPixmap picture;
  switch (kind) {
    case QMessageBox::Information:
      picture = QStyle::SP_MessageBoxInformation;
      break;
    case QMessageBox::Warning:
      picture = QStyle::SP_MessageBoxWarning;
      break;
    case QMessageBox::Critical:
      picture = QStyle::SP_MessageBoxCritical;
      break;
    case QMessageBox::Question:
      picture = QStyle::SP_MessageBoxQuestion;
      break;
    default:
      return {};
  }
  QStyle* style = QApplication::style();
  const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
  return style->standardIcon(picture).pixmap(QSize(size, size), qApp->devicePixelRatio());
}

// Both boxes look alike here; only their texts differ.
BoxContent Content(const form::FailureBox& box) {
  return {QString::fromStdString(box.title), QString::fromStdString(box.text)};
}

}  // namespace

void MessageBoxPresenter::operator()(const BoxContent& box) {
  // QMessageBox makes the standard icon's images anew for every box; one
  // image for the run keeps the memory of many boxes flat.
  const auto kind = static_cast<std::size_t>(box.icon);
  Q_ASSERT(kind < icons_->size());
  QPixmap& icon = (*icons_)[kind];
  if (icon.isNull()) icon = StandardBoxIcon(box.icon);

  const QString shown =
      QString::fromStdString(luntram::form::BoxDisplayText(box.text.toStdString(), kBoxQuote));
  ScreenBoundBox message(QMessageBox::NoIcon, box.title, shown, QMessageBox::Ok, box.owner);
  // QMessageBox's modality setter puts back its own frame with a system
  // menu, so the frame comes after it.
  message.setWindowModality(Qt::ApplicationModal);
  message.setWindowFlags(kBoxFrame);
  if (!icon.isNull()) message.setIconPixmap(icon);
  // The button box gives OK the style's icon, made anew for each box; once
  // painted, that icon's images stay in the pixmap cache under a key of
  // their own until the cache is full: some 2 KB a box. One icon for the run.
  QAbstractButton* ok = message.button(QMessageBox::Ok);
  Q_ASSERT(ok != nullptr);
  if (ok_icon_->isNull())
    *ok_icon_ = ok->icon();
  else
    ok->setIcon(*ok_icon_);
  // Qt writes its own form of the title when it makes the native window
  // (never empty); the exact one goes on top before the box is mapped.
  SetX11WindowTitle(message, box.title);
  SetX11FixedDialogFrame(message);
  message.exec();
}

bool IsRussianUi(const QStringList& ui_languages) {
  return !ui_languages.isEmpty() && QLocale(ui_languages.first()).language() == QLocale::Russian;
}

std::unique_ptr<QTranslator> LoadQtRussianTranslation() {
  InitLuntramResources();
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(kQtRussianPath)) return nullptr;
  return translator;
}

TApplication::TApplication(int argc, char** argv)
    : QtArguments(argc > 0 ? argv[0] : nullptr),
      QApplication(argc_, argv_.data()),
      program_file_name_(FileNameOf(ProgramFilePath(argc > 0 ? argv[0] : nullptr))),
      title_(ApplicationTitle(program_file_name_)),
      presenter_(MessageBoxPresenter()) {
  InitLuntramResources();
  if (QFontDatabase::addApplicationFont(kFontPath) < 0)
    throw EPlatformError("The built-in font could not be loaded");
  if (IsRussianUi(QLocale::system().uiLanguages())) {
    qt_translation_ = LoadQtRussianTranslation();
    if (qt_translation_) installTranslator(qt_translation_.get());
  }
  // On X11 the application name is the class of WM_CLASS, by which taskbars
  // name and group the program's windows. The display name is left unset:
  // Qt would append it to every window title.
  setApplicationName(title_);
  setWindowIcon(QIcon(kIconPath));
  // Wayland compositors and desktop portals find the program's desktop entry,
  // and with it its name and theme icon, by this id.
  setDesktopFileName(QStringLiteral(LUNTRAM_APP_ID));
  previous_sink_ = SetFailureSink([this](std::exception_ptr failure) { ShowFailure(failure); });
}

TApplication::~TApplication() {
  SetFailureSink(std::move(previous_sink_));
  while (!forms_.empty()) {
    forms_.back().form.reset();
    forms_.back().forget();
    forms_.pop_back();
  }
}

void TApplication::AdoptForm(std::unique_ptr<QWidget> form, std::function<void()> forget) {
  // The title bar keeps the form's caption; the icon name is what taskbars
  // and icon boxes show for the window.
  form->setWindowIconText(title_);
  SetX11IconName(*form, title_);
  form->installEventFilter(this);
  if (main_form_ == nullptr) main_form_ = form.get();
  forms_.push_back({std::move(form), std::move(forget)});
}

int TApplication::Run() {
  main_form_->show();
  return exec();
}

void TApplication::ShowFailure(std::exception_ptr failure) {
  ShowModalBox(Content(form::RunningFailureBox(DescribeFailure(failure), title_.toStdString(),
                                               program_file_name_.toStdString())));
}

void TApplication::ShowStartupFailure(std::exception_ptr failure) {
  ShowModalBox(
      Content(form::StartupFailureBox(DescribeFailure(failure), program_file_name_.toStdString())));
}

BoxPresenter TApplication::SetBoxPresenter(BoxPresenter presenter) {
  return std::exchange(presenter_, std::move(presenter));
}

void TApplication::ShowModalBox(BoxContent box) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // The box belongs to the program's window while that is on the screen.
  if (main_form_ != nullptr && main_form_->isVisible()) box.owner = main_form_;
  const ActivationKept kept;
  presenter_(box);
}

// A change of the regional settings arrives as LocaleChange: at the
// application object, which passes it on to every window, or at a window.
// Either way the separators are read again for the next command.
bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) LoadRegionalSeparators();
  return QApplication::event(event);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LocaleChange) LoadRegionalSeparators();
  // A form's native window is made when it is first shown.
  if (event->type() == QEvent::WinIdChange && watched->isWidgetType())
    SetX11IconName(*static_cast<QWidget*>(watched), title_);
  return QApplication::eventFilter(watched, event);
}

}  // namespace luntram::ui

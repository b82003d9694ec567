#include "application.h"

#include <QEvent>
#include <QIcon>
#include <QPointer>

#include "app_text.h"
#include "luntram/errors.h"
#include "luntram/separators.h"

// The resources live in a static library: their registration must be
// referenced, and from the global namespace.
static void InitLuntramResources() { Q_INIT_RESOURCE(luntram); }

namespace luntram::ui {
namespace {

const QString kIconPath = QStringLiteral(":/luntram/MAINICON.ico");

// While a box is open every visible window of the program is disabled, so no
// click can start a second command; afterwards the windows, the active window
// and the focus are as they were.
class TaskWindowsDisabled {
 public:
  TaskWindowsDisabled()
      : active_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || !window->isEnabled()) continue;
      window->setEnabled(false);
      disabled_.emplace_back(window);
    }
  }
  ~TaskWindowsDisabled() {
    for (const QPointer<QWidget>& window : disabled_)
      if (window) window->setEnabled(true);
    if (active_) active_->activateWindow();
    if (focus_) focus_->setFocus();
  }
  TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
  TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

 private:
  QPointer<QWidget> active_;
  QPointer<QWidget> focus_;
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace

void PresentMessageBox(const BoxContent& box) {
  QMessageBox message(box.icon, box.title, box.text, QMessageBox::Ok);
  message.setWindowModality(Qt::ApplicationModal);
  message.exec();
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      program_file_name_(FileNameOf(ProgramFilePath(argc > 0 ? argv[0] : nullptr))),
      title_(ApplicationTitle(program_file_name_)),
      presenter_(PresentMessageBox) {
  InitLuntramResources();
  // On X11 the application name is the class of WM_CLASS, by which taskbars
  // name and group the program's windows. The display name is left unset:
  // Qt would append it to every window title.
  setApplicationName(title_);
  setWindowIcon(QIcon(kIconPath));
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
  form->installEventFilter(this);
  if (main_form_ == nullptr) main_form_ = form.get();
  forms_.push_back({std::move(form), std::move(forget)});
}

int TApplication::Run() {
  main_form_->show();
  return exec();
}

void TApplication::ShowFailure(std::exception_ptr failure) {
  const FailureDescription description = DescribeFailure(failure);
  // Only the Exception tree has messages for the error box; any other object
  // is described as at start-up, and the program goes on.
  if (!description.is_exception) {
    ShowModalBox(StartupFailureBox(description));
    return;
  }
  ShowModalBox({title_, QString::fromStdString(ErrorBoxText(description.message))});
}

void TApplication::ShowStartupFailure(std::exception_ptr failure) {
  ShowModalBox(StartupFailureBox(DescribeFailure(failure)));
}

BoxPresenter TApplication::SetBoxPresenter(BoxPresenter presenter) {
  return std::exchange(presenter_, std::move(presenter));
}

BoxContent TApplication::StartupFailureBox(const FailureDescription& failure) const {
  const std::string text = StartupFailureText(failure, program_file_name_.toStdString());
  return {QString::fromUtf8(kStartupFailureTitle.data(),
                            static_cast<qsizetype>(kStartupFailureTitle.size())),
          QString::fromStdString(text)};
}

void TApplication::ShowModalBox(const BoxContent& box) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const TaskWindowsDisabled disabled;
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
  return QApplication::eventFilter(watched, event);
}

}  // namespace luntram::ui

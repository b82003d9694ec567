// TApplication: the application object. It derives the application title
// from the program file's name, carries the icon, owns the forms, runs the
// message loop and shows every failure that reaches it in a modal error box.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_text.h"
#include "luntram/handler_border.h"

namespace luntram::ui {

// What a box shows. Both boxes of the program carry the error icon and one
// OK button.
struct BoxContent {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Critical;
  // The window the box belongs to (a transient child of it, kept with it),
  // or none: then the box stands alone, as at start-up.
  QWidget* owner = nullptr;
};

// Shows a box and returns when the user has dismissed it.
using BoxPresenter = std::function<void(const BoxContent&)>;

// The presenter of the program: a modal QMessageBox in a fixed dialog frame
// with a close button only, its title exactly the box's title (empty
// included), its icon one image made once for the run.
class MessageBoxPresenter {
 public:
  void operator()(const BoxContent& box);

 private:
  // One image per kind, NoIcon to Question; shared by the presenter's copies.
  static constexpr std::size_t kIconKinds = QMessageBox::Question + 1;
  using Icons = std::array<QPixmap, kIconKinds>;
  std::shared_ptr<Icons> icons_ = std::make_shared<Icons>();
  // The OK button's icon, taken from the first box.
  std::shared_ptr<QIcon> ok_icon_ = std::make_shared<QIcon>();
};

// Whether the first of the user's interface languages (as
// QLocale::uiLanguages gives them) is Russian.
bool IsRussianUi(const QStringList& ui_languages);

// Qt's own Russian texts (context menus, standard buttons), built into the
// program; null if they cannot be loaded.
std::unique_ptr<QTranslator> LoadQtRussianTranslation();

namespace detail {

// The arguments that Qt sees: the program's name alone. The program takes no
// arguments, so Qt's own options (-reverse, -qwindowtitle, -style, ...)
// change nothing. A base class, so that it exists before QApplication.
class QtArguments {
 protected:
  explicit QtArguments(const char* program) : name_(program != nullptr ? program : "") {}

  int argc_ = 1;
  std::string name_;
  std::array<char*, 2> argv_{name_.data(), nullptr};
};

}  // namespace detail

class TApplication : private detail::QtArguments, public QApplication {
 public:
  // Only argv[0] is used.
  TApplication(int argc, char** argv);
  ~TApplication() override;

  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The title of the taskbar entry and of every error box.
  const QString& Title() const noexcept { return title_; }

  // Creates a form, hidden, owned by the application until it ends; the
  // first form created is the main form. `reference` points to it from then
  // on and is cleared when the form is destroyed.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    AdoptForm(std::move(form), [&reference] { reference = nullptr; });
  }

  // Shows the main form and runs the message loop until it is closed.
  // Returns the loop's exit code.
  int Run();

  // The error box for a failure that reached the application; the failure
  // sink of every handler while the object lives.
  void ShowFailure(std::exception_ptr failure);
  // The box for a failure before the message loop runs (the caller then ends
  // the process).
  void ShowStartupFailure(std::exception_ptr failure);

  // Replaces the presenter of both boxes; returns the one it replaces.
  BoxPresenter SetBoxPresenter(BoxPresenter presenter);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct OwnedForm {
    std::unique_ptr<QWidget> form;
    std::function<void()> forget;
  };

  void AdoptForm(std::unique_ptr<QWidget> form, std::function<void()> forget);
  void ShowModalBox(BoxContent box);

  // The program file's name, for the start-up failure text.
  QString program_file_name_;
  QString title_;
  BoxPresenter presenter_;
  FailureSink previous_sink_;
  std::unique_ptr<QTranslator> qt_translation_;
  QWidget* main_form_ = nullptr;
  std::vector<OwnedForm> forms_;
};

}  // namespace luntram::ui

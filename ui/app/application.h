// TApplication: the application object. It derives the application title
// from the program file's name, carries the icon, owns the forms, runs the
// message loop and shows every failure that reaches it in a modal error box.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app_text.h"
#include "handler_border.h"

namespace luntram::ui {

// What a box shows. Both boxes of the program carry the error icon and one
// OK button.
struct BoxContent {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Critical;
};

// Shows a box and returns when the user has dismissed it.
using BoxPresenter = std::function<void(const BoxContent&)>;

// The presenter of the program: an application-modal QMessageBox.
void PresentMessageBox(const BoxContent& box);

class TApplication : public QApplication {
 public:
  // `argc` must outlive the object (QApplication keeps a reference).
  TApplication(int& argc, char** argv);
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
  BoxContent StartupFailureBox(const FailureDescription& failure) const;
  void ShowModalBox(const BoxContent& box);

  // The program file's name, for the start-up failure text.
  QString program_file_name_;
  QString title_;
  BoxPresenter presenter_;
  FailureSink previous_sink_;
  QWidget* main_form_ = nullptr;
  std::vector<OwnedForm> forms_;
};

}  // namespace luntram::ui

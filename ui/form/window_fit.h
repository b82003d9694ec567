// How the form fits its client area to its visible controls and where it is
// placed when first shown.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <array>

#include "luntram/form_description.h"

class QWidget;

namespace luntram::ui {

// Top-left of a window of `window` size centred on a desktop of `desktop`
// size (form::DesktopCentre).
QPoint DesktopCentre(QSize desktop, QSize window);

// Keeps the form's client size fixed at the extent of its visible controls
// (form::VisibleExtent, the controls found by name): every show, hide,
// move or resize of a direct child refits it at once, so a caller that
// reveals controls one by one sees the window grow step by step.
class ClientAutoSize : public QObject {
 public:
  // Watches the direct children that `form` has now, each named as in the
  // description, and lives as its child.
  explicit ClientAutoSize(QWidget* form);

  // Fits now and from then on.
  void Start();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QWidget* form_;
  // The form's direct children in the order of the description; null for a
  // control inside a group frame, which counts through its frame, and for a
  // child already destroyed.
  std::array<QPointer<const QWidget>, form::kControlCount> controls_{};
  bool started_ = false;
};

}  // namespace luntram::ui

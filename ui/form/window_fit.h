// How the form fits its client area to its visible controls and where it is
// placed when first shown.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace luntram::ui {

// The bottom-right corner of the visible direct children, measured from the
// client origin: the client size that shows them all.
QSize VisibleExtents(const QWidget& form);

// Top-left of a window of `window` size centred on a desktop of `desktop`
// size; a window larger than the desktop goes to its edge, never beyond.
QPoint DesktopCentre(QSize desktop, QSize window);

// Keeps the form's client size fixed at VisibleExtents: every show, hide,
// move or resize of a direct child refits it at once, so a caller that
// reveals controls one by one sees the window grow step by step.
class ClientAutoSize : public QObject {
 public:
  // Watches the direct children that `form` has now and lives as its child.
  explicit ClientAutoSize(QWidget* form);

  // Fits now and from then on.
  void Start();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QWidget* form_;
  bool started_ = false;
};

}  // namespace luntram::ui

/*
 * Keeps the form exactly as large as its visible controls need and computes the centred position
 * for a window. The constructor finds the described controls among the form's direct children and
 * watches the children, but nothing is resized until Start. From then on a child's show, hide,
 * move or resize leads through the event filter to Fit, which fixes minimum and maximum size
 * together.
 */
#include "window_fit.h"

#include <QEvent>
#include <QWidget>
#include <optional>

#include "luntram/form_description.h"
#include "luntram/window_placement.h"
#include "qt_text.h"

namespace luntram::ui {
namespace {

// The ToParent events report an explicit show or hide of a child even while the form itself is
// still hidden, so fitting works before the first show.
bool RefitsOn(QEvent::Type type) {
  switch (type) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
      return true;
    default:
      return false;
  }
}

}  // namespace

QPoint DesktopCentre(QSize desktop, QSize window) {
  const form::Position corner =
      form::DesktopCentre(desktop.width(), desktop.height(), window.width(), window.height());
  return {corner.left, corner.top};
}

ClientAutoSize::ClientAutoSize(QWidget* form) : QObject(form), form_(form) {
  const auto described = form::Controls();
  for (std::size_t i = 0; i < described.size(); ++i) {
    const std::string_view name = described[i].name;
    controls_[i] = form_->findChild<const QWidget*>(FromUtf8(name), Qt::FindDirectChildrenOnly);
  }
  for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) child->installEventFilter(this);
  }
}

void ClientAutoSize::Start() {
  started_ = true;
  Fit();
}

bool ClientAutoSize::eventFilter(QObject*, QEvent* event) {
  if (started_ && RefitsOn(event->type())) Fit();
  return false;
}

void ClientAutoSize::Fit() {
  const auto described = form::Controls();
  const std::optional<form::Bounds> extent = form::VisibleExtent([&](const form::Control& c) {
    // The index comes from the address, so `c` must be an element of the table itself, not a copy.
    const QWidget* control = controls_[std::size_t(&c - described.data())];
    // isHidden, not isVisible: the window itself may not be shown yet.
    return control != nullptr && !control->isHidden();
  });
  // While the form is destroyed its children go one by one.
  if (!extent) return;
  // Measured from the form's origin, so the space left of and above the first controls stays part
  // of the size.
  const QSize extents(extent->Right(), extent->Bottom());
  if (form_->minimumSize() != extents || form_->maximumSize() != extents) {
    form_->setFixedSize(extents);
  }
}

}  // namespace luntram::ui

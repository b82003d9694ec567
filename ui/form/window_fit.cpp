#include "window_fit.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace luntram::ui {
namespace {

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

QSize VisibleExtents(const QWidget& form) {
  QSize extents(0, 0);
  for (const QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // isHidden, not isVisible: the window itself may not be shown yet.
    if (child->isWindow() || child->isHidden()) continue;
    const QRect bounds = child->geometry();
    extents = extents.expandedTo(QSize(bounds.x() + bounds.width(), bounds.y() + bounds.height()));
  }
  return extents;
}

QPoint DesktopCentre(QSize desktop, QSize window) {
  return {std::max(0, (desktop.width() - window.width()) / 2),
          std::max(0, (desktop.height() - window.height()) / 2)};
}

ClientAutoSize::ClientAutoSize(QWidget* form) : QObject(form), form_(form) {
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
  const QSize extents = VisibleExtents(*form_);
  if (form_->minimumSize() != extents || form_->maximumSize() != extents) {
    form_->setFixedSize(extents);
  }
}

}  // namespace luntram::ui

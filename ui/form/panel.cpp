#include "panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QTransform>
#include <algorithm>

namespace {

// More characters than any panel shows: a caption is clipped to its panel,
// centred, so only its middle can be seen, and laying out all of a long one
// (an entry text of a megabyte echoed in row 1) at every paint takes seconds.
constexpr qsizetype kMostShownCharacters = 1024;

// The middle of `caption`, no character split.
QString ShownPart(const QString& caption) {
  if (caption.size() <= kMostShownCharacters) return caption;
  qsizetype start = (caption.size() - kMostShownCharacters) / 2;
  if (caption.at(start).isLowSurrogate()) ++start;
  qsizetype length = kMostShownCharacters;
  if (start + length < caption.size() && caption.at(start + length).isLowSurrogate()) --length;
  return caption.mid(start, length);
}

using luntram::form::ReaderRole;

QAccessible::Role AccessibleRole(ReaderRole role) {
  switch (role) {
    case ReaderRole::ColumnHeader:
      return QAccessible::ColumnHeader;
    case ReaderRole::RowHeader:
      return QAccessible::RowHeader;
    case ReaderRole::Cell:
      return QAccessible::Cell;
    // The inputs, the button and the frames are Qt's own widgets, which
    // announce these roles themselves; no panel has them.
    case ReaderRole::Grouping:
    case ReaderRole::Text:
    case ReaderRole::ComboBox:
    case ReaderRole::PushButton:
    case ReaderRole::StaticText:
      break;
  }
  return QAccessible::StaticText;
}

// Without it a panel is a plain widget, which readers take for a filler and
// pass over with its caption unread.
class PanelAccessible final : public QAccessibleWidget {
 public:
  explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

  QAccessible::Role role() const override { return AccessibleRole(Panel().readerRole()); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description && Panel().readerRole() == ReaderRole::Cell)
      return Panel().caption();
    return QAccessibleWidget::text(kind);
  }

 private:
  const TPanel& Panel() const { return *static_cast<const TPanel*>(widget()); }
};

QAccessibleInterface* PanelAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TPanel::staticMetaObject.className())) return nullptr;
  return new PanelAccessible(static_cast<TPanel*>(object));
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(&PanelAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factory_installed);
  setFocusPolicy(Qt::NoFocus);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  shown_ = ShownPart(caption_);
  update();
  if (reader_role_ == luntram::form::ReaderRole::Cell) {
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void TPanel::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevel(painter);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.setClipRect(inside);
  painter.setPen(dimmed_ ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                         : palette().color(QPalette::ButtonText));
  painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, shown_);
}

// Light on the top and left, dark on the bottom and right: one raised step,
// one logical pixel wide. Drawn in device pixels: at a fractional scale an
// edge falls inside a device pixel, and a line drawn at the logical edge can
// land on the pixel beyond the last one the window shows. The edges round
// as the window rounds its own size, so the bevel always covers the outermost
// device pixels of the panel.
void TPanel::DrawBevel(QPainter& painter) const {
  const QTransform to_device = painter.deviceTransform();
  const QRectF exact = to_device.mapRect(QRectF(rect()));
  const int left = qRound(exact.left());
  const int top = qRound(exact.top());
  const int right = qRound(exact.right());
  const int bottom = qRound(exact.bottom());
  const int width = std::max(1, qRound(to_device.m11()));
  const int height = std::max(1, qRound(to_device.m22()));

  painter.save();
  painter.setWorldTransform(to_device.inverted(), true);
  const QColor light = palette().color(QPalette::Light);
  painter.fillRect(QRect(left, top, right - left, height), light);
  painter.fillRect(QRect(left, top, width, bottom - top), light);
  const QColor dark = palette().color(QPalette::Dark);
  painter.fillRect(QRect(left, bottom - height, right - left, height), dark);
  painter.fillRect(QRect(right - width, top, width, bottom - top), dark);
  painter.restore();
}

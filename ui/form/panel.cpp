#include "panel.h"

#include <QPainter>
#include <QPalette>

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void TPanel::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect face = rect();
  // Light on the top and left, dark on the bottom and right: one raised step.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(face.topLeft(), face.topRight());
  painter.drawLine(face.topLeft(), face.bottomLeft());
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(face.bottomLeft(), face.bottomRight());
  painter.drawLine(face.topRight(), face.bottomRight());

  const QRect inside = face.adjusted(1, 1, -1, -1);
  painter.setClipRect(inside);
  painter.setPen(dimmed_ ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                         : palette().color(QPalette::ButtonText));
  painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

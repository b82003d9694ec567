#include "panel.h"

#include <QAccessible>
#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cstdint>

#include "luntram/text_contrast.h"
#include "reader_access.h"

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

// The stale text's colour, readable on whatever palette the panel has.
QColor DimmedColour(const QColor& text, const QColor& background) {
  const auto rgb = [](const QColor& colour) {
    return luntram::form::Rgb{std::uint8_t(colour.red()), std::uint8_t(colour.green()),
                              std::uint8_t(colour.blue())};
  };
  const luntram::form::Rgb dimmed = luntram::form::DimmedTextColour(rgb(text), rgb(background));
  return QColor(dimmed.red, dimmed.green, dimmed.blue);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  luntram::ui::InstallReaderAccess();
  setFocusPolicy(Qt::NoFocus);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  shown_ = ShownPart(caption_);
  update();
  TellReadersOfName();
}

void TPanel::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
  TellReadersOfName();
}

// A cell's name is its text and whether it is stale.
void TPanel::TellReadersOfName() {
  if (reader_role_ != luntram::form::ReaderRole::Cell) return;
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevel(painter);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.setClipRect(inside);
  const QColor text = palette().color(QPalette::ButtonText);
  painter.setPen(dimmed_ ? DimmedColour(text, palette().color(QPalette::Button)) : text);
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

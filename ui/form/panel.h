// A flat face with a one-pixel raised bevel and a centred one-line caption:
// the result table's header and cell panels.
#pragma once

#include <QString>
#include <QWidget>

#include "luntram/reader_names.h"

class QPainter;

class TPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)

 public:
  explicit TPanel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  // Repaints the panel only; a caption never changes the panel's size.
  void setCaption(const QString& caption);

  // A dimmed panel draws its caption fainter, yet readable on its face, and
  // a reader hears it as stale: the text is an earlier command's, left in
  // place by a command that failed.
  bool isDimmed() const { return dimmed_; }
  void setDimmed(bool dimmed);

  // What the panel is to a screen reader: its role; a result cell is named
  // by its caption, with its place as its description.
  luntram::form::ReaderRole readerRole() const { return reader_role_; }
  void setReaderRole(luntram::form::ReaderRole role) { reader_role_ = role; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawBevel(QPainter& painter) const;
  void TellReadersOfName();

  QString caption_;
  // The part of the caption that the paint lays out (see setCaption).
  QString shown_;
  bool dimmed_ = false;
  luntram::form::ReaderRole reader_role_ = luntram::form::ReaderRole::StaticText;
};

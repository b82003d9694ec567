// What a screen reader sees of the form beyond Qt's own widgets: the result
// table as one table whose cells are named by their text, a notification
// that tells each command's result without moving the focus, and the lot
// list labelled by the frame it lies over (Qt on Linux names a list by its
// choice and looks for its label only in a frame around it).
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "luntram/result_table.h"

class QWidget;
class TPanel;

namespace luntram::ui {

// Installs the accessibility factories of the form, its panels and its
// lists, once however often it is called. Called before the form's first
// widget is made: Qt may ask for a widget's interface while building it.
void InstallReaderAccess();

// The result table as a reader walks it: kTableRows rows of kTableColumns
// panels, the header row first, each row led by its row-number panel.
class ReaderTable final : public QObject {
  Q_OBJECT

 public:
  struct Place {
    int row;  // 0 for the header row
    int column;
  };

  // Takes the panels of `form` (a child of it, so gone with it).
  explicit ReaderTable(QWidget& form);

  // row in 0..kTableRows-1, column in 0..kTableColumns-1
  TPanel* At(int row, int column) const;
  std::optional<Place> PlaceOf(const QObject* panel) const;
  QWidget& Form() const;

  // The table of `form`; nullptr before it is made.
  static ReaderTable* Of(const QWidget& form);

 private:
  std::array<std::array<TPanel*, form::kTableColumns>, form::kTableRows> panels_{};
};

// A notification that no one sees: a reader speaks its text when it is
// shown, wherever the focus is.
class ReaderAnnouncer final : public QObject {
  Q_OBJECT

 public:
  explicit ReaderAnnouncer(QWidget& form);

  // Has a reader say `text` once.
  void Announce(const QString& text);
  // The last text announced.
  QString Text() const { return text_; }
  QWidget& Form() const;

  static ReaderAnnouncer* Of(const QWidget& form);

 private:
  QString text_;
};

}  // namespace luntram::ui

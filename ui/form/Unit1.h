// The main window: the four inputs of the ladder command, its button and the
// eight-row result table, all made from the control table of form/.
#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/form_description.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "luntram/stale_cells.h"
#include "panel.h"
#include "prefix_search.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace luntram::ui {
class ClientAutoSize;
class ReaderAnnouncer;
}  // namespace luntram::ui

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from the control table, hidden. The first show places it
  // once, centred on the desktop, and fits it to its visible controls.
  explicit TForm1(QWidget* parent = nullptr);

  // The ladder command. Failures leave it unhandled; the click slot runs it
  // through the handler border. Stale cells are drawn dimmed. A completed
  // command tells readers what it did.
  void Button1Click(QObject* sender);

  // Panel1 .. Panel36 by number.
  TPanel* Panel(int number) const;

  // Shows the number texts that the program ships (the entry price while the
  // user has not edited it, the lists' items) with the current decimal
  // separator; a chosen item stays chosen. Runs on every LocaleChange, which
  // reaches the form after the application has read the separators again.
  void ShowShippedNumbers();

  // The result table as shown, header row first, as tab-separated lines;
  // empty while the table is hidden.
  QString TableText() const;
  // Puts TableText on the clipboard: Ctrl+C in the window (in the edit box
  // only while nothing there is selected) and the table's context menu; and
  // tells readers so. Does nothing while the table is hidden.
  void CopyTable();
  // The shown table as CSV, and the last command's ladder as the orders
  // file, on the clipboard ("Копировать как CSV", "Копировать ордера"); an
  // empty text while there is nothing to copy: the table hidden, or, for
  // the orders, a cell stale or no ladder computed.
  QString TableCsv() const;
  QString LadderOrders() const;
  void CopyCsv();
  void CopyOrders();

  // For tests: the clock of the three lists' prefix search.
  void SetSearchClock(const luntram::ui::SearchClock& clock);

  void setVisible(bool visible) override;

  // The controls, owned by the form.
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TPanel* Panel3 = nullptr;
  TPanel* Panel4 = nullptr;
  TPanel* Panel5 = nullptr;
  TPanel* Panel6 = nullptr;
  TPanel* Panel7 = nullptr;
  TPanel* Panel8 = nullptr;
  TPanel* Panel9 = nullptr;
  TPanel* Panel10 = nullptr;
  TPanel* Panel11 = nullptr;
  TPanel* Panel12 = nullptr;
  TPanel* Panel13 = nullptr;
  TPanel* Panel14 = nullptr;
  TPanel* Panel15 = nullptr;
  TPanel* Panel16 = nullptr;
  TPanel* Panel17 = nullptr;
  TPanel* Panel18 = nullptr;
  TPanel* Panel19 = nullptr;
  TPanel* Panel20 = nullptr;
  TPanel* Panel21 = nullptr;
  TPanel* Panel22 = nullptr;
  TPanel* Panel23 = nullptr;
  TPanel* Panel24 = nullptr;
  TPanel* Panel25 = nullptr;
  TPanel* Panel26 = nullptr;
  TPanel* Panel27 = nullptr;
  TPanel* Panel28 = nullptr;
  TPanel* Panel29 = nullptr;
  TPanel* Panel30 = nullptr;
  TPanel* Panel31 = nullptr;
  TPanel* Panel32 = nullptr;
  TPanel* Panel33 = nullptr;
  TPanel* Panel34 = nullptr;
  TPanel* Panel35 = nullptr;
  TPanel* Panel36 = nullptr;

 protected:
  bool event(QEvent* event) override;

 private:
  template <class Visit>
  void ForEachShippedInput(Visit&& visit);
  // The control named `name`, made as a `Control`.
  template <class Control>
  Control* Built(std::string_view name) const;
  static void SetItemTexts(QComboBox& list, const std::vector<std::string>& texts);
  // The names, roles and descriptions that screen readers take.
  void NameForReaders();
  void PlaceAtFirstShowing();
  void SettleFrame(bool last_chance);

  // In the order of the control table.
  std::array<QWidget*, luntram::form::kControlCount> controls_{};
  std::array<TPanel*, luntram::kLastPanel> panels_{};
  std::vector<luntram::ui::PrefixSearch*> searches_;
  luntram::ui::ClientAutoSize* auto_size_ = nullptr;
  luntram::ui::ReaderAnnouncer* announcer_ = nullptr;
  luntram::form::StaleCells stale_;
  // The decimal separator that the shipped texts are shown with.
  luntram::Separator shown_decimal_;
  bool placed_ = false;
  bool frame_settled_ = false;
  // What the placement assumed of the window frame, and the client size
  // it centred.
  QMargins assumed_frame_;
  QSize design_client_;
};

// The main form; the application creates it and sets this.
extern TForm1* Form1;

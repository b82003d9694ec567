// The ladder command through the real main form and the application object:
// the tables of a completed command, and one error box per failure with the
// cells that the failure leaves.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "application_environment.h"
#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "worked_ladders.h"

namespace luntram::ui {
namespace {

using test::g_application;

// QComboBox uses index -1 for "no current item", which makes currentText() empty. findText()
// returns the same -1 for an item it can't find.
constexpr int kNotChosen = -1;

// UTF-8 texts of one command. Numbers take a decimal comma, to match the separators that init()
// sets.
struct Inputs {
  const char* entry;
  const char* lot;  // nullptr: no item chosen
  const char* direction;
  const char* pips;
};

// One record for each call of the presenter. The enabled state has to be stored with the box,
// because it can't be read back once the command is over.
struct ShownBox {
  BoxContent content;
  // Whether the form, its entry and its button were enabled while the box was
  // open.
  bool form_enabled;
};

constexpr Inputs kBuyDefaults{"1,30000", "0,01", "Buy", "50"};
constexpr Inputs kSellDefaults{"1,30000", "0,01", "Sell", "50"};

// A cell has three possible expectations: an exact text, nullptr for some text, or no entry in the
// map, which means that the cell must still be empty.
struct FailureRow {
  const char* name;
  Inputs inputs;
  const char* box_text;
  // Cells with a new text; nullptr: some price form, not checked digit by digit.
  std::map<int, const char*> written;
};

// Panel13 and Panel14 receive the typed entry and lot before either is converted: "abc" appears in
// its cell although it is no number, and the lot beside it is written too. Only the overflow row
// gets as far as computed cells, among them the doubled lot, 5 to 10, in Panel23.
const std::array<FailureRow, 4> kFailureRows = {{
    {"entry is no number",
     {"abc", "0,01", "Buy", "50"},
     "'abc' is not a valid floating point value.",
     {{13, "abc"}, {14, "0,01"}}},
    {"lot not chosen",
     {"1,30000", nullptr, "Buy", "50"},
     "'' is not a valid floating point value.",
     {{13, "1,30000"}, {14, ""}}},
    {"pips not chosen",
     {"1,30000", "0,01", "Sell", nullptr},
     "'' is not a valid floating point value.",
     {{13, "1,30000"}, {14, "0,01"}}},
    {"overflow at the second entry price",
     {"1e4931", "5", "Buy", "50"},
     "Floating point overflow.",
     {{13, "1e4931"}, {14, "5"}, {15, nullptr}, {30, nullptr}, {23, "10"}}},
}};

// The 24 cells of a table, row by row: entry price, lot size, profit price.
QStringList CellTexts(const test::LadderTable& table) {
  // The order must match ShownCells(), since the two lists are compared position by position.
  QStringList texts;
  for (const test::LadderRow& row : table) {
    for (std::string_view text : {row.entry, row.lot, row.profit})
      texts << QString::fromUtf8(text.data(), qsizetype(text.size()));
  }
  return texts;
}

}  // namespace

// A fresh main form for every test, shown, and a presenter that records the
// boxes instead of showing them.
class WindowCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The separators are fixed before the form is made, so the results don't depend on the locale
    // of the machine that runs the test.
    SetRegionalSeparators({*Separator::FromUtf8(","), *Separator::FromUtf8(" ")});
    shown_.clear();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The presenter captures this and reads form_, so it may stay installed only while both exist.
    // The one it replaces is kept for cleanup().
    previous_ = g_application->SetBoxPresenter([this](const BoxContent& box) {
      shown_.push_back(
          {box, form_->isEnabled() && form_->Edit1->isEnabled() && form_->Button1->isEnabled()});
    });
  }
  void cleanup() {
    // The recording presenter goes first, because it would read a null form_ if it were called
    // after the reset.
    g_application->SetBoxPresenter(std::move(previous_));
    form_.reset();
    LoadRegionalSeparators();
  }

  void buyAndSellWithTheDefaultsFillAndRevealTheTable() {
    RunCommand(kBuyDefaults);
    QVERIFY(shown_.empty());
    QVERIFY(TableVisible());
    QCOMPARE(ShownCells(), CellTexts(test::kBuyLadder));

    // The same form is used again without clearing it, so a match here also shows that Sell
    // replaces each Buy text that differs.
    RunCommand(kSellDefaults);
    QVERIFY(shown_.empty());
    QCOMPARE(ShownCells(), CellTexts(test::kSellLadder));
  }

  void eachFailureShowsOneBoxAndLeavesTheCellsWrittenSoFar_data() {
    QTest::addColumn<int>("row");
    // Only the index goes through the QTest data table; the row itself is looked up in
    // kFailureRows, so FailureRow needs no meta type.
    for (int row = 0; row < int(kFailureRows.size()); ++row)
      QTest::newRow(kFailureRows[std::size_t(row)].name) << row;
  }
  void eachFailureShowsOneBoxAndLeavesTheCellsWrittenSoFar() {
    QFETCH(int, row);
    const FailureRow& failure = kFailureRows[std::size_t(row)];

    RunCommand(failure.inputs);

    // QCOMPARE leaves the function on a mismatch, so shown_[0] below is read only when the box
    // exists.
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(shown_[0].content.text, QString::fromUtf8(failure.box_text));
    // The title is the name that main() passes to RunUnderApplication.
    QCOMPARE(shown_[0].content.title, QStringLiteral("window_command_test"));
    QCOMPARE(shown_[0].content.icon, QMessageBox::Critical);
    QVERIFY(shown_[0].form_enabled);
    QVERIFY(form_->isEnabled());
    QVERIFY(form_->Button1->isEnabled());

    // The form is new, so a cell that the failed command did not reach has no older text and must
    // be empty.
    for (int panel = 13; panel <= kLastPanel; ++panel) {
      const QString where = QStringLiteral("Panel%1: \"%2\"").arg(panel).arg(Cell(panel));
      const auto written = failure.written.find(panel);
      if (written == failure.written.end()) {
        QVERIFY2(Cell(panel).isEmpty(), qPrintable(where));
      } else if (written->second == nullptr) {
        QVERIFY2(!Cell(panel).isEmpty(), qPrintable(where));
      } else {
        QVERIFY2(Cell(panel) == QString::fromUtf8(written->second), qPrintable(where));
      }
    }
    // Written cells have captions but stay hidden, since this form has not completed a command
    // yet.
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      QVERIFY2(form_->Panel(panel)->isHidden(), qPrintable(QStringLiteral("Panel%1").arg(panel)));
  }

  void afterAnOverflowTheNextCommandComputesAsAFirstOne() {
    RunCommand({"1e4931", "5", "Buy", "50"});
    QCOMPARE(shown_.size(), std::size_t(1));
    RunCommand(kBuyDefaults);
    // The count is still 1: the overflow's box is the only one, and the second command added none.
    QCOMPARE(shown_.size(), std::size_t(1));
    QCOMPARE(ShownCells(), CellTexts(test::kBuyLadder));
    QVERIFY(TableVisible());
  }

  void windowsKeepTheFloatingPointControlWord() {
    // init() has already created and shown a form, so the check covers the state after the
    // windowing code has run.
    QVERIFY(luntram::detail::ProgramEnvironmentLoaded());
  }

 private:
  static void Choose(QComboBox* list, const char* item) {
    list->setCurrentIndex(item == nullptr ? kNotChosen : list->findText(QString::fromUtf8(item)));
    // A misspelt item gives index -1 and an empty text, which fails here. The macro returns only
    // from Choose(), so RunCommand() still goes on to click.
    QCOMPARE(list->currentText(), QString::fromUtf8(item == nullptr ? "" : item));
  }

  void RunCommand(const Inputs& inputs) {
    form_->Edit1->setText(QString::fromUtf8(inputs.entry));
    Choose(form_->ComboBox1, inputs.lot);
    Choose(form_->ComboBox2, inputs.direction);
    Choose(form_->ComboBox3, inputs.pips);
    // The click is handled before mouseClick() returns, so callers can check cells and boxes at
    // once.
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
  }

  QString Cell(int panel) const { return form_->Panel(panel)->caption(); }

  bool TableVisible() const {
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      if (form_->Panel(panel)->isHidden()) return false;
    // isHidden() tells whether the panel itself is hidden, whatever the state of its window.
    return true;
  }

  // The 24 cells as shown, in the order of CellTexts.
  QStringList ShownCells() const {
    QStringList texts;
    for (int row = 1; row <= kLevels; ++row)
      texts << Cell(EntryCell(row)) << Cell(LotCell(row)) << Cell(ProfitCell(row));
    return texts;
  }

  std::unique_ptr<TForm1> form_;
  std::vector<ShownBox> shown_;
  BoxPresenter previous_;
};

}  // namespace luntram::ui

int main(int argc, char** argv) {
  return luntram::test::RunUnderApplication<luntram::ui::WindowCommandTest>(argc, argv,
                                                                            "window_command_test");
}

#include "window_command_test.moc"

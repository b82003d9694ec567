// The ladder command through the real window: the worked tables in the
// cells, and what a failing command delivers and leaves behind.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/errors.h"
#include "worked_ladders.h"

namespace {

// Cell captions by panel number, 13..36.
using Cells = QMap<int, QString>;

Cells CellsOf(const luntram::test::LadderTable& table) {
  Cells cells;
  for (int row = 1; row <= luntram::kLevels; ++row) {
    // Rows count from 1 in the cell functions and from 0 in the table: row 1 is table[0].
    const luntram::test::LadderRow& texts = table[std::size_t(row - 1)];
    cells[luntram::EntryCell(row)] = QString::fromUtf8(texts.entry);
    cells[luntram::LotCell(row)] = QString::fromUtf8(texts.lot);
    cells[luntram::ProfitCell(row)] = QString::fromUtf8(texts.profit);
  }
  return cells;
}

// The parts of an exception that the tests compare, copied out so that they outlive the handler.
struct Failure {
  QString cls;
  QString message;
};

// An exception_ptr can be inspected only by throwing it again, so it must not be null. A foreign
// exception becomes a class name that matches no expected one, and the test fails with a readable
// difference instead of being aborted.
Failure Describe(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const luntram::Exception& e) {
    return {e.ClassName(), QString::fromStdString(e.Message())};
  } catch (...) {
    return {"not an Exception", {}};
  }
}

}  // namespace

class FormCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Once is enough for the whole class, as no test here changes the separators.
  void initTestCase() { luntram::test::UseCommaSeparators(); }

  void init() {
    // Captions, dimming and visibility all live in the form, so each test, and each data row,
    // starts with a new one.
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void defaultsGiveTheWorkedTable_data() {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<Cells>("cells");
    QTest::newRow("Buy") << "Buy" << CellsOf(luntram::test::kBuyLadder);
    QTest::newRow("Sell") << "Sell" << CellsOf(luntram::test::kSellLadder);
  }
  void defaultsGiveTheWorkedTable() {
    QFETCH(QString, direction);
    // The alias is needed here: QMap<int, QString> written out would be split at its comma into
    // two macro arguments.
    QFETCH(Cells, cells);
    luntram::test::FailureRecorder recorder;
    SetInputs("1,30000", "0,01", direction, "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(0));
    QCOMPARE(Captions(), cells);
    for (int panel = luntram::kFirstPanel; panel <= luntram::kLastPanel; ++panel) {
      QVERIFY(!form_->Panel(panel)->isHidden());
    }
  }

  // Each failing command runs after a completed Buy command: the cells it
  // wrote before failing show its texts, every other cell the Buy texts.
  void failureIsDeliveredOnceAndLeavesEarlierCells_data() {
    QTest::addColumn<QStringList>("inputs");  // entry, lot, direction, pips
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Cells>("written");
    QTest::newRow("entry no number")
        << QStringList{"abc", "0,01", "Buy", "50"} << "EConvertError"
        << "'abc' is not a valid floating point value" << Cells{{13, "abc"}, {14, "0,01"}};
    QTest::newRow("no lot") << QStringList{"1,30000", "", "Sell", "50"} << "EConvertError"
                            << "'' is not a valid floating point value"
                            << Cells{{13, "1,30000"}, {14, ""}};
    QTest::newRow("no pips") << QStringList{"1,3", "0,5", "Sell", ""} << "EConvertError"
                             << "'' is not a valid floating point value"
                             << Cells{{13, "1,3"}, {14, "0,5"}};
    // "?" stands for a computed text whose digits are not checked. Panel13 must show the entry as
    // typed, with its capital E.
    QTest::newRow("overflow") << QStringList{"1E4931", "5", "Buy", "50"} << "EOverflow"
                              << "Floating point overflow"
                              << Cells{{13, "1E4931"}, {14, "5"}, {15, "?"}, {30, "?"}, {23, "10"}};
  }
  void failureIsDeliveredOnceAndLeavesEarlierCells() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, cls);
    QFETCH(QString, message);
    QFETCH(Cells, written);
    // This first command fills every cell with a known text, so cells left alone can be told from
    // cells written later.
    SetInputs("1,30000", "0,01", "Buy", "50");
    form_->Button1->click();

    // Created after the Buy command, so it counts only the failures of the command under test.
    luntram::test::FailureRecorder recorder;
    SetInputs(inputs[0], inputs[1], inputs[2], inputs[3]);
    form_->Button1->click();

    // Also guards front() below, which needs a non-empty list.
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    const Failure failure = Describe(recorder.failures.front());
    QCOMPARE(failure.cls, cls);
    QCOMPARE(failure.message, message);
    const Cells buy = CellsOf(luntram::test::kBuyLadder);
    const Cells now = Captions();
    for (int panel : buy.keys()) {
      if (!written.contains(panel)) {
        QCOMPARE(now[panel], buy[panel]);
      } else if (written[panel] == "?") {  // a computed text, whatever its digits
        // Being non-empty is not enough, since the old Buy text would pass; the text must have
        // changed as well.
        QVERIFY(!now[panel].isEmpty() && now[panel] != buy[panel]);
      } else {
        QCOMPARE(now[panel], written[panel]);
      }
    }
    QCOMPARE(form_->Edit1->text(), inputs[0]);
    // The table revealed by the Buy command stays in view after the failure.
    QVERIFY(!form_->Panel36->isHidden());
  }

  // After a completed Buy command, a failing command leaves dimmed exactly
  // the cells it did not write; the next completed command clears them all.
  void cellsNotWrittenByAFailedCommandAreDimmed_data() {
    QTest::addColumn<QStringList>("inputs");  // entry, lot, direction, pips
    QTest::addColumn<QList<int>>("written");
    // All three conversion failures stop at the same point, after the entry and lot texts are
    // copied and before the first computed cell.
    const QList<int> row1 = {13, 14};
    QTest::newRow("entry no number") << QStringList{"abc", "0,01", "Buy", "50"} << row1;
    QTest::newRow("lot no number") << QStringList{"1,3", "", "Sell", "50"} << row1;
    QTest::newRow("pips no number") << QStringList{"1,3", "0,5", "Sell", ""} << row1;
    // Lots double from row to row: 5, 10, 20, 40. The largest 80-bit extended value is about
    // 1.19E4932. With 1E4931, row 1 needs 5E4931, which fits, and row 2 needs 15 x 1E4931 =
    // 1.5E4932, which doesn't. With 2E4930, row 3 still fits at 35 x 2E4930 = 7E4931.
    QTest::newRow("overflow in row 2")
        << QStringList{"1E4931", "5", "Buy", "50"} << QList<int>{13, 14, 15, 30, 23};
    // The basket's value 75 x 2E4930 passes the largest value in row 4.
    QTest::newRow("overflow in row 4") << QStringList{"2E4930", "5", "Buy", "50"}
                                       << QList<int>{13, 14, 15, 30, 23, 16, 31, 24, 17, 32, 25};
  }
  void cellsNotWrittenByAFailedCommandAreDimmed() {
    QFETCH(QStringList, inputs);
    QFETCH(QList<int>, written);
    // One recorder serves the whole test, so the counts below add up: 1 after the first failure, 2
    // after the second, and still 2 after the last command.
    luntram::test::FailureRecorder recorder;
    SetInputs("1,30000", "0,01", "Buy", "50");
    form_->Button1->click();
    QCOMPARE(Dimmed(), QList<int>());

    SetInputs(inputs[0], inputs[1], inputs[2], inputs[3]);
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    // Built in ascending order, as Dimmed() builds its list, because QCOMPARE on lists is
    // sensitive to order. For the overflow in row 4 this gives 24 - 11 = 13 cells.
    QList<int> stale;
    for (int cell = 13; cell <= luntram::kLastPanel; ++cell)
      if (!written.contains(cell)) stale.append(cell);
    QCOMPARE(Dimmed(), stale);

    // A second failure dims by its own writes, not the first one's.
    SetInputs("x", "0,01", "Buy", "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(2));
    // 24 cells less the two written, 13 and 14. Computed cells that the first failure had written
    // are now dimmed too.
    QCOMPARE(Dimmed().size(), qsizetype(22));

    SetInputs("1,30000", "0,01", "Sell", "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(2));
    QCOMPARE(Dimmed(), QList<int>());
  }

  // A command with no direction completes without writing a cell: nothing
  // it shows is stale.
  void commandWithoutDirectionLeavesNothingDimmed() {
    luntram::test::FailureRecorder recorder;
    SetInputs("abc", "0,01", "Buy", "50");
    form_->Button1->click();
    QCOMPARE(Dimmed().size(), qsizetype(22));
    // The entry is still no number, so the unchanged failure count below shows that without a
    // direction it is not converted at all.
    SetInputs("abc", "0,01", "", "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    QCOMPARE(Dimmed(), QList<int>());
  }

  // A dimmed caption is drawn lighter than the same caption undimmed, on the
  // same face.
  void dimmedCaptionIsDrawnLighter() {
    TPanel* cell = form_->Panel15;
    cell->setCaption("1,29950");
    cell->setVisible(true);
    // Both measurements use the same panel and caption, so dimming is the only difference between
    // the two images.
    const int normal = DarkestInside(*cell);
    cell->setDimmed(true);
    const int dimmed = DarkestInside(*cell);
    // The margin of 40 grey levels out of 255 keeps small differences in text smoothing from
    // deciding the result.
    QVERIFY2(dimmed > normal + 40,
             qPrintable(QString("darkest text grey %1 dimmed against %2").arg(dimmed).arg(normal)));
    // Dimming changes only the drawing; the caption text stays as it was.
    QCOMPARE(cell->caption(), QString("1,29950"));
  }

 private:
  QList<int> Dimmed() const {
    QList<int> cells;
    for (int cell = 13; cell <= luntram::kLastPanel; ++cell)
      if (form_->Panel(cell)->isDimmed()) cells.append(cell);
    return cells;
  }

  // The grey level of the darkest pixel inside the bevel.
  static int DarkestInside(TPanel& panel) {
    // grab() renders the panel at once, so there is no paint event to wait for.
    const QImage image = panel.grab().toImage();
    int darkest = 255;
    // The outermost pixel on each side is left out, because a dark bevel line there could hide the
    // change in the text.
    for (int y = 1; y < image.height() - 1; ++y)
      for (int x = 1; x < image.width() - 1; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
  }

  // Sets all four inputs every time, so nothing chosen for an earlier command carries over into
  // the next one.
  void SetInputs(const QString& entry, const QString& lot, const QString& direction,
                 const QString& pips) {
    form_->Edit1->setText(entry);
    luntram::test::Choose(form_->ComboBox1, lot);
    luntram::test::Choose(form_->ComboBox2, direction);
    luntram::test::Choose(form_->ComboBox3, pips);
  }

  // Reads the cells whether they are shown or hidden, keyed by panel number so that the result
  // compares directly with CellsOf().
  Cells Captions() const {
    Cells cells;
    for (int panel = 13; panel <= luntram::kLastPanel; ++panel) {
      cells[panel] = form_->Panel(panel)->caption();
    }
    return cells;
  }

  // Holds a form only between init() and cleanup().
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormCommandTest)
#include "form_command_test.moc"

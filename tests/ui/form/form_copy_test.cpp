// Copying the result table: the tab-separated text with its header row, by
// Ctrl+C and by the table's context menu, through the real clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Unit1.h"
#include "form_test_support.h"
#include "worked_ladders.h"

namespace {

const QString kHeader = QStringLiteral("№ Лота\tЦена открытия\tКолличество лотов\tЦена Проита\n");
const QString kUntouched = QStringLiteral("clipboard before");

// The header line and the eight rows of a worked ladder; `first_entry`
// replaces row 1's entry cell (the echo of the typed text, as copied).
QString Expected(const luntram::test::LadderTable& table, const QString& first_entry = {}) {
  QString text = kHeader;
  for (int row = 1; row <= luntram::kLevels; ++row) {
    const luntram::test::LadderRow& cells = table[std::size_t(row - 1)];
    const QString entry =
        row == 1 && !first_entry.isNull() ? first_entry : QString::fromUtf8(cells.entry);
    text += QString::number(row) + '\t' + entry + '\t' + QString::fromUtf8(cells.lot) + '\t' +
            QString::fromUtf8(cells.profit) + '\n';
  }
  return text;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

}  // namespace

class FormCopyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QGuiApplication::clipboard()->setText(kUntouched);
  }
  void cleanup() { form_.reset(); }

  // After a command the focus is on the button; Ctrl+C copies the table.
  void ctrlCCopiesTheTable_data() {
    QTest::addColumn<QString>("direction");
    QTest::newRow("Buy") << "Buy";
    QTest::newRow("Sell") << "Sell";
  }
  void ctrlCCopiesTheTable() {
    QFETCH(QString, direction);
    RunCommand("1,30000", direction);
    form_->Button1->setFocus();
    QTest::keyClick(form_->Button1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(),
             Expected(direction == "Buy" ? luntram::test::kBuyLadder : luntram::test::kSellLadder));
  }

  // The edit box copies its selection as any edit box does; with nothing
  // selected the key copies the table.
  void ctrlCInTheEditBox() {
    RunCommand("1,30000", "Buy");
    form_->Edit1->setFocus();
    form_->Edit1->setSelection(0, 3);
    QTest::keyClick(form_->Edit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QString("1,3"));

    form_->Edit1->deselect();
    QTest::keyClick(form_->Edit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), Expected(luntram::test::kBuyLadder));
  }

  // Nothing to copy before the table is shown; the clipboard keeps its text.
  void hiddenTableCopiesNothing() {
    form_->Button1->setFocus();
    QTest::keyClick(form_->Button1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), kUntouched);
    QCOMPARE(form_->TableText(), QString());
  }

  // The context menu of any table panel offers the copy; the copied text
  // keeps a typed tab inside its cell. The failed command leaves the other
  // cells as the Buy command wrote them.
  void contextMenuCopiesTheTable() {
    RunCommand("1,30000", "Buy");
    {
      luntram::test::FailureRecorder recorder;
      form_->Edit1->setText("1,3\tx");
      form_->Button1->click();
      QCOMPARE(recorder.failures.size(), std::size_t(1));
    }

    QStringList offered;
    QTimer::singleShot(0, this, [&offered] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (const QAction* action : menu->actions()) offered.append(action->text());
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    TPanel* cell = form_->Panel20;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            cell->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(cell, &event);

    QCOMPARE(offered,
             (QStringList{"Копировать таблицу", "Копировать как CSV", "Копировать ордера"}));
    QCOMPARE(Clipboard(), Expected(luntram::test::kBuyLadder, "\"1,3\tx\""));
  }

  // The menu's second entry: the table as CSV, ";" between the fields with
  // the decimal comma, CR LF after each line.
  void contextMenuCopiesTheTableAsCsv() {
    RunCommand("1,30000", "Sell");
    ChooseFromTableMenu(2);
    QString csv = QStringLiteral("level;entry;lot;profit\r\n");
    for (int row = 1; row <= luntram::kLevels; ++row) {
      const luntram::test::LadderRow& cells = luntram::test::kSellLadder[std::size_t(row - 1)];
      csv += QString::number(row) + ';' + QString::fromUtf8(cells.entry) + ';' +
             QString::fromUtf8(cells.lot) + ';' + QString::fromUtf8(cells.profit) + "\r\n";
    }
    QCOMPARE(Clipboard(), csv);
  }

  // The third entry: the ladder as pending orders, prices rounded half to
  // even from the exact values (level 3 lies just below 1,296375: 1.29637,
  // where the table shows 1,29638).
  void contextMenuCopiesTheOrders() {
    RunCommand("1,30000", "Buy");
    ChooseFromTableMenu(3);
    QCOMPARE(Clipboard(), QStringLiteral("level;type;volume;price;take_profit\n"
                                         "1;BUY;0.01;1.30000;1.30050\n"
                                         "2;BUY_LIMIT;0.02;1.29850;1.29950\n"
                                         "3;BUY_LIMIT;0.04;1.29637;1.29800\n"
                                         "4;BUY_LIMIT;0.08;1.29352;1.29587\n"
                                         "5;BUY_LIMIT;0.16;1.28983;1.29302\n"
                                         "6;BUY_LIMIT;0.32;1.28527;1.28933\n"
                                         "7;BUY_LIMIT;0.64;1.27978;1.28477\n"
                                         "8;BUY_LIMIT;1.28;1.27332;1.27928\n"));
  }

  // A failed command leaves stale cells: no ladder to hand to a platform,
  // and the clipboard keeps its text.
  void noOrdersAfterAFailedCommand() {
    RunCommand("1,30000", "Buy");
    {
      luntram::test::FailureRecorder recorder;
      form_->Edit1->setText("x");
      form_->Button1->click();
      QCOMPARE(recorder.failures.size(), std::size_t(1));
    }
    QGuiApplication::clipboard()->setText(kUntouched);
    ChooseFromTableMenu(3);
    QCOMPARE(Clipboard(), kUntouched);
    QCOMPARE(form_->LadderOrders(), QString());
  }

  // A Sell from 0,0001 takes its profit 50 pips lower, below 0: orders a
  // platform would refuse in part are not copied either.
  void noOrdersThatAPlatformWouldRefuse() {
    RunCommand("0,0001", "Sell");
    QGuiApplication::clipboard()->setText(kUntouched);
    ChooseFromTableMenu(3);
    QCOMPARE(Clipboard(), kUntouched);
    QCOMPARE(form_->LadderOrders(), QString());
  }

 private:
  // Opens a table cell's context menu and takes its entry `entry` (1 first)
  // with the keys.
  void ChooseFromTableMenu(int entry) {
    QTimer::singleShot(0, this, [entry] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (int i = 0; i < entry; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    TPanel* cell = form_->Panel20;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            cell->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(cell, &event);
  }

  void RunCommand(const QString& entry, const QString& direction) {
    luntram::test::FailureRecorder recorder;
    luntram::test::RunCommand(*form_, entry, "0,01", direction, "50");
    QCOMPARE(recorder.failures.size(), std::size_t(0));
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormCopyTest)
#include "form_copy_test.moc"

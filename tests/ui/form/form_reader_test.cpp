// What the form gives screen readers through Qt's accessibility interfaces:
// the result table as one table of the 36 panels, its cells named by their
// texts and stale ones marked, a notification of each command and copy,
// and the lot list labelled by the frame it lies over.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"

namespace {

using luntram::form::kTableColumns;
using luntram::form::kTableRows;
using luntram::form::TablePanel;

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

}  // namespace

class FormReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  // The form's children are its inputs, frames and button, one table and
  // the notification; the panels are the table's children, row by row.
  void thePanelsAreOneTable() {
    QAccessibleInterface* form = Of(form_.get());
    QAccessibleInterface* table = nullptr;
    for (int i = 0; i < form->childCount(); ++i) {
      QAccessibleInterface* child = form->child(i);
      QVERIFY(qobject_cast<TPanel*>(child->object()) == nullptr);
      QCOMPARE(form->indexOfChild(child), i);
      if (child->role() == QAccessible::Table) {
        QVERIFY(table == nullptr);
        table = child;
      }
    }
    QVERIFY(table != nullptr);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->rowCount(), kTableRows - 1);
    QCOMPARE(grid->columnCount(), int(kTableColumns));
    QCOMPARE(table->childCount(), kTableRows * int(kTableColumns));
    for (int row = 0; row < kTableRows; ++row)
      for (std::size_t column = 0; column < kTableColumns; ++column) {
        TPanel* panel = form_->Panel(TablePanel(row, column));
        QAccessibleInterface* cell = Of(panel);
        const int index = row * int(kTableColumns) + int(column);
        QCOMPARE(table->child(index), cell);
        QCOMPARE(table->indexOfChild(cell), index);
        QCOMPARE(cell->parent(), table);
        if (row == 0) {
          QCOMPARE(cell->role(), QAccessible::ColumnHeader);
          continue;
        }
        QCOMPARE(grid->cellAt(row - 1, int(column)), cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QVERIFY(place != nullptr);
        QCOMPARE(place->rowIndex(), row - 1);
        QCOMPARE(place->columnIndex(), int(column));
        QCOMPARE(place->columnHeaderCells(),
                 QList<QAccessibleInterface*>{Of(form_->Panel(TablePanel(0, column)))});
        QCOMPARE(place->rowHeaderCells(),
                 QList<QAccessibleInterface*>{Of(form_->Panel(TablePanel(row, 0)))});
        QCOMPARE(cell->role(), column == 0 ? QAccessible::RowHeader : QAccessible::Cell);
      }
    QCOMPARE(grid->columnDescription(2), QStringLiteral("Колличество лотов"));
  }

  // A cell is named by its text, a stale one with "устарело" after it; its
  // place is its description.
  void cellsAreNamedByTextAndStaleness() {
    Run("1,30000", "0,01", "Buy", "50");
    QCOMPARE(Name(luntram::EntryCell(2)), QStringLiteral("1,29850"));
    QCOMPARE(Of(form_->Panel(luntram::EntryCell(2)))->text(QAccessible::Description),
             QStringLiteral("№ Лота 2, Цена открытия"));
    {
      luntram::test::FailureRecorder failures;
      Run("abc", "0,01", "Buy", "50");
      QCOMPARE(failures.failures.size(), std::size_t(1));
    }
    QCOMPARE(Name(luntram::EntryCell(1)), QStringLiteral("abc"));
    QCOMPARE(Name(luntram::LotCell(1)), QStringLiteral("0,01"));
    QCOMPARE(Name(luntram::ProfitCell(1)), QStringLiteral("1,30050, устарело"));
    QCOMPARE(Name(luntram::EntryCell(2)), QStringLiteral("1,29850, устарело"));
    QCOMPARE(Name(luntram::ProfitCell(8)), QStringLiteral("1,27928, устарело"));
    Run("1,30000", "0,01", "Sell", "50");
    QCOMPARE(Name(luntram::EntryCell(2)), QStringLiteral("1,30150"));
  }

  // The notification tells each completed command's result and each copy;
  // a failure leaves it as it was (its box speaks), and so does a copy of
  // the hidden table. That a reader hears it once, Orca's test shows.
  void theNotificationTellsEachResult() {
    QCOMPARE(Notification(), QString());
    form_->CopyTable();
    {
      luntram::test::FailureRecorder failures;
      Run("1,30000", "", "Buy", "50");
    }
    QCOMPARE(Notification(), QString());
    Run("1,30000", "0,01", "Buy", "50");
    QCOMPARE(Notification(), QStringLiteral("Рассчитано: 8 уровней"));
    form_->CopyTable();
    QCOMPARE(Notification(), QStringLiteral("Таблица скопирована"));
    Run("1,30000", "0,01", "", "50");
    QCOMPARE(Notification(), QStringLiteral("Направление не выбрано: ничего не рассчитано"));
    {
      luntram::test::FailureRecorder failures;
      Run("abc", "0,01", "Buy", "50");
    }
    QCOMPARE(Notification(), QStringLiteral("Направление не выбрано: ничего не рассчитано"));
  }

  // Every list is labelled by its frame, once; the lot list too, which lies
  // over its frame, and it keeps its choice as its name and text.
  void theListsAreLabelledByTheirFrames() {
    luntram::test::Choose(form_->ComboBox1, QStringLiteral("0,05"));
    for (const auto& [list, frame] : {std::pair{form_->ComboBox1, form_->GroupBox2},
                                      std::pair{form_->ComboBox2, form_->GroupBox3},
                                      std::pair{form_->ComboBox3, form_->GroupBox4}}) {
      int labels = 0;
      for (const auto& [label, relation] : Of(list)->relations(QAccessible::Label))
        labels += label == Of(frame) ? 1 : 0;
      QCOMPARE(labels, 1);
    }
    QAccessibleInterface* lot = Of(form_->ComboBox1);
    QCOMPARE(lot->text(QAccessible::Name), QStringLiteral("0,05"));
    QVERIFY(lot->textInterface() != nullptr);
    QCOMPARE(lot->textInterface()->text(0, -1), QStringLiteral("0,05"));
    QCOMPARE(lot->child(0)->object(), form_->ComboBox1->view());
  }

 private:
  void Run(const char* entry, const char* lot, const char* direction, const char* pips) {
    luntram::test::RunCommand(*form_, QString::fromUtf8(entry), QString::fromUtf8(lot),
                              QString::fromUtf8(direction), QString::fromUtf8(pips));
  }
  QString Name(int panel) const { return Of(form_->Panel(panel))->text(QAccessible::Name); }
  QString Notification() const {
    QAccessibleInterface* form = Of(form_.get());
    for (int i = 0; i < form->childCount(); ++i)
      if (form->child(i)->role() == QAccessible::Notification)
        return form->child(i)->text(QAccessible::Name);
    return QStringLiteral("no notification");
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormReaderTest)
#include "form_reader_test.moc"

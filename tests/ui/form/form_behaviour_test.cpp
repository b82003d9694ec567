// The Qt form against the form's behaviour written out once for every front
// end (tests/support/form_behaviour.tsv), where the layout and keyboard
// tests do not reach, all through Qt's accessibility interfaces as a reader
// asks: the names a reader is told of the controls outside the result table
// as the window opens and after a choice; the table's headers and cells
// after a worked command; each written-out failure's box text, the cells it
// leaves dimmed and what a reader hears on them; the copied table; and what
// is announced after each kind of command and after a copy.
#include "form_behaviour.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/application_text.h"
#include "luntram/failure_box.h"
#include "luntram/result_table.h"
#include "shown_table.h"

namespace {

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The table's panels are a reader's table cells and headers, which a front
// end may name by their text; the rest keep the form's names.
bool OutsideTheTable(const ExpectedControl& control) { return control.role != "Panel"; }

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// What a reader announces a control by: the control that labels it, where
// there is one (Qt on Linux names a list by its choice and points to its
// label), its own name otherwise.
QString AnnouncedName(QAccessibleInterface* accessible) {
  const auto labels = accessible->relations(QAccessible::Label);
  if (labels.size() == 1) return labels.front().first->text(QAccessible::Name);
  return labels.empty() ? accessible->text(QAccessible::Name) : QStringLiteral("(several labels)");
}

// The role Qt gives readers for each written-out reader role.
QAccessible::Role RoleFor(const std::string& reader_role) {
  static const std::map<std::string, QAccessible::Role> roles = {
      {"Grouping", QAccessible::Grouping},
      {"Text", QAccessible::EditableText},
      {"ComboBox", QAccessible::ComboBox},
      {"PushButton", QAccessible::Button},
      {"ColumnHeader", QAccessible::ColumnHeader},
      {"RowHeader", QAccessible::RowHeader},
      {"Cell", QAccessible::Cell},
  };
  const auto found = roles.find(reader_role);
  return found != roles.end() ? found->second : QAccessible::NoRole;
}

QString Text(std::string_view key) { return FromUtf8(ExpectedBehaviour().Text(key)); }

}  // namespace

class FormBehaviourTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void readerNamesOutsideTheTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readerName");
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (!OutsideTheTable(control)) continue;
      QTest::newRow(control.name.c_str())
          << FromUtf8(control.name) << FromUtf8(control.reader_name);
    }
  }
  void readerNamesOutsideTheTable() {
    QFETCH(QString, name);
    QFETCH(QString, readerName);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), readerName);
  }

  // Every control, the table's panels too, has the role written out.
  void readerRolesAsWrittenOut() {
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      auto* widget = form_->findChild<QWidget*>(FromUtf8(control.name));
      QVERIFY2(widget != nullptr, control.name.c_str());
      QVERIFY2(RoleFor(control.reader_role) != QAccessible::NoRole, control.reader_role.c_str());
      QCOMPARE(Of(widget)->role(), RoleFor(control.reader_role));
    }
  }

  // Once each list has a choice, a reader still announces every control by
  // its written-out name, and a list's choice as its value.
  void readerNamesAfterAChoice_data() { readerNamesOutsideTheTable_data(); }
  void readerNamesAfterAChoice() {
    QFETCH(QString, name);
    QFETCH(QString, readerName);
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (!control.items.empty())
        luntram::test::Choose(form_->findChild<QComboBox*>(FromUtf8(control.name)),
                              FromUtf8(control.items.back()));
    }
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* accessible = Of(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(AnnouncedName(accessible), readerName);
    const ExpectedControl& expected = ExpectedBehaviour().Control(name.toStdString());
    if (!expected.items.empty())
      QCOMPARE(accessible->text(QAccessible::Value), FromUtf8(expected.items.back()));
  }

  void theTableAsAReaderGetsIt_data() {
    QTest::addColumn<QString>("direction");
    QTest::newRow("Buy") << QStringLiteral("Buy");
    QTest::newRow("Sell") << QStringLiteral("Sell");
  }
  // After a worked command, walked through the table interface: each header
  // and row number named by its caption as written out, each cell by the
  // worked ladder's text, its place as its description, its headers those
  // the written-out table puts over and before it.
  void theTableAsAReaderGetsIt() {
    QFETCH(QString, direction);
    RunWorked(direction);
    const luntram::test::ShownTable shown = luntram::test::TableShowing(
        ExpectedBehaviour(),
        direction == "Buy" ? luntram::test::kBuyLadder : luntram::test::kSellLadder);
    QAccessibleInterface* table = Table();
    QVERIFY(table != nullptr);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->rowCount(), int(shown.size()) - 1);
    QCOMPARE(grid->columnCount(), 4);
    const auto reader_name = [](int panel) {
      return FromUtf8(ExpectedBehaviour().Control("Panel" + std::to_string(panel)).reader_name);
    };
    for (int row = 0; row < int(shown.size()); ++row) {
      for (int column = 0; column < 4; ++column) {
        const luntram::test::ShownCell& expected = shown[std::size_t(row)][std::size_t(column)];
        const QByteArray place = QByteArray::number(row) + "," + QByteArray::number(column);
        QAccessibleInterface* cell =
            row == 0 ? table->child(column) : grid->cellAt(row - 1, column);
        QVERIFY2(cell != nullptr, place);
        QVERIFY2(cell->object() == form_->Panel(expected.panel), place);
        if (row == 0 || column == 0) {
          QCOMPARE(cell->text(QAccessible::Name), reader_name(expected.panel));
          continue;
        }
        QCOMPARE(cell->text(QAccessible::Name), FromUtf8(expected.text));
        QCOMPARE(cell->text(QAccessible::Description), reader_name(expected.panel));
        QAccessibleTableCellInterface* within = cell->tableCellInterface();
        QVERIFY2(within != nullptr, place);
        QCOMPARE(within->columnHeaderCells().size(), 1);
        QCOMPARE(within->columnHeaderCells().front()->text(QAccessible::Name),
                 reader_name(shown[0][std::size_t(column)].panel));
        QCOMPARE(within->rowHeaderCells().size(), 1);
        QCOMPARE(within->rowHeaderCells().front()->text(QAccessible::Name),
                 reader_name(shown[std::size_t(row)][0].panel));
      }
    }
  }

  // Ctrl+C after a worked command puts the table on the clipboard as the
  // written-out table shows it, in the form's tab-separated text.
  void theCopiedTableIsTheShownOne_data() { theTableAsAReaderGetsIt_data(); }
  void theCopiedTableIsTheShownOne() {
    QFETCH(QString, direction);
    RunWorked(direction);
    const luntram::test::ShownTable shown = luntram::test::TableShowing(
        ExpectedBehaviour(),
        direction == "Buy" ? luntram::test::kBuyLadder : luntram::test::kSellLadder);
    std::vector<std::array<std::string_view, luntram::form::kTableColumns>> rows(shown.size());
    for (std::size_t row = 0; row < shown.size(); ++row)
      for (std::size_t column = 0; column < 4; ++column)
        rows[row][column] = shown[row][column].text;
    QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    form_->Button1->setFocus();
    QTest::keyClick(form_->Button1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), FromUtf8(luntram::form::TabSeparated(rows)));
  }

  // What the form's notification tells a reader, read as a reader reads it
  // when it is shown: the written-out texts after a command without a
  // direction, after a worked command and after a copy. A failure tells
  // nothing: the notification keeps the copy's text. (That a reader hears
  // each exactly once, orca_test shows: offscreen, Qt sends readers no event.)
  void theAnnouncementsAsWrittenOut() {
    luntram::test::FailureRecorder failures;
    QCOMPARE(Notification(), QString());
    Run("1,30000", "0,01", "", "50");
    QCOMPARE(Notification(), FromUtf8(ExpectedBehaviour().announcements.at(0)));
    RunWorked("Buy");
    QCOMPARE(Notification(), FromUtf8(ExpectedBehaviour().announcements.at(8)));
    form_->Button1->setFocus();
    QTest::keyClick(form_->Button1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Notification(), Text("table-copied"));
    for (const auto& failure : ExpectedBehaviour().failures) {
      Run(failure.entry.c_str(), "0,01", "Buy", "50");
      QCOMPARE(Notification(), Text("table-copied"));
    }
    QCOMPARE(failures.failures.size(), ExpectedBehaviour().failures.size());
    RunWorked("Sell");
    QCOMPARE(Notification(), FromUtf8(ExpectedBehaviour().announcements.at(8)));
  }

  void failuresAsWrittenOut_data() {
    QTest::addColumn<int>("failure");
    const auto& failures = ExpectedBehaviour().failures;
    QVERIFY(!failures.empty());
    for (std::size_t i = 0; i < failures.size(); ++i)
      QTest::newRow(failures[i].entry.c_str()) << int(i);
  }
  void failuresAsWrittenOut() {
    QFETCH(int, failure);
    const auto& expected = ExpectedBehaviour().failures[std::size_t(failure)];
    luntram::test::FailureRecorder recorder;
    form_->Edit1->setText("1,30000");
    luntram::test::Choose(form_->ComboBox1, "0,01");
    luntram::test::Choose(form_->ComboBox2, "Buy");
    luntram::test::Choose(form_->ComboBox3, "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(0));

    form_->Edit1->setText(FromUtf8(expected.entry));
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    const luntram::form::FailureBox box = luntram::form::RunningFailureBox(
        luntram::DescribeFailure(recorder.failures.front()), "luntram", "luntram");
    QCOMPARE(box.kind, luntram::form::BoxKind::Error);
    QCOMPARE(FromUtf8(box.text), FromUtf8(expected.box_text));
    std::vector<int> dimmed;
    for (int cell = luntram::EntryCell(1); cell <= luntram::kLastPanel; ++cell)
      if (form_->Panel(cell)->isDimmed()) dimmed.push_back(cell);
    QCOMPARE(dimmed, expected.stale);

    // A reader hears the stale word on exactly those cells, each still
    // with the worked command's text; the others by their text alone.
    const luntram::test::ShownTable worked =
        luntram::test::TableShowing(ExpectedBehaviour(), luntram::test::kBuyLadder);
    const auto heard = [&] {
      std::vector<std::pair<int, QString>> names;
      for (std::size_t row = 1; row < worked.size(); ++row)
        for (std::size_t column = 1; column < 4; ++column) {
          const int panel = worked[row][column].panel;
          names.emplace_back(panel, Of(form_->Panel(panel))->text(QAccessible::Name));
        }
      std::sort(names.begin(), names.end());
      return names;
    };
    std::vector<std::pair<int, QString>> expected_names;
    for (std::size_t row = 1; row < worked.size(); ++row)
      for (std::size_t column = 1; column < 4; ++column) {
        const luntram::test::ShownCell& cell = worked[row][column];
        const bool stale = std::find(expected.stale.begin(), expected.stale.end(), cell.panel) !=
                           expected.stale.end();
        expected_names.emplace_back(cell.panel,
                                    stale ? FromUtf8(cell.text) + ", " + Text("stale-cell")
                                          : form_->Panel(cell.panel)->caption());
      }
    std::sort(expected_names.begin(), expected_names.end());
    QCOMPARE(heard(), expected_names);

    // Until the next command completes.
    RunWorked("Buy");
    for (const auto& [panel, name] : heard())
      QVERIFY2(!name.contains(Text("stale-cell")), qPrintable(name));
  }

 private:
  void Run(const char* entry, const char* lot, const char* direction, const char* pips) {
    luntram::test::RunCommand(*form_, QString::fromUtf8(entry), QString::fromUtf8(lot),
                              QString::fromUtf8(direction), QString::fromUtf8(pips));
  }
  // The command with the worked ladders' inputs.
  void RunWorked(const QString& direction) {
    Run("1,30000", "0,01", direction.toUtf8().constData(), "50");
  }
  // The text of the form's notification.
  QString Notification() const {
    QAccessibleInterface* form = Of(form_.get());
    for (int i = 0; i < form->childCount(); ++i)
      if (form->child(i)->role() == QAccessible::Notification)
        return form->child(i)->text(QAccessible::Name);
    return QStringLiteral("(no notification)");
  }
  QAccessibleInterface* Table() const {
    QAccessibleInterface* form = Of(form_.get());
    for (int i = 0; i < form->childCount(); ++i)
      if (form->child(i)->role() == QAccessible::Table) return form->child(i);
    return nullptr;
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormBehaviourTest)
#include "form_behaviour_test.moc"

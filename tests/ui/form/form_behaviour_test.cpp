// The Qt form against the form's behaviour written out once for every front
// end (tests/support/form_behaviour.tsv), where the layout and keyboard
// tests do not reach: the names a reader is told of the controls outside
// the result table as the window opens, and after a completed command, each
// written-out failure's box text and the cells it leaves dimmed.
#include "form_behaviour.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/application_text.h"
#include "luntram/failure_box.h"

namespace {

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The table's panels are a reader's table cells and headers, which a front
// end may name by their text; the rest keep the form's names.
bool OutsideTheTable(const ExpectedControl& control) { return control.role != "Panel"; }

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
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormBehaviourTest)
#include "form_behaviour_test.moc"

// Keyboard use of the form: the Tab cycle, which keys run the command, the
// edit box's select-all on keyboard focus, the lists' prefix search and the
// edit box without a length limit.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include "Unit1.h"
#include "edit_history.h"
#include "entry_window.h"
#include "form_behaviour.h"
#include "form_test_support.h"

using namespace std::chrono_literals;

namespace {

using luntram::test::ExpectedBehaviour;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// The tests send key and mouse events to a shown, active form and read the focus, selection and
// captions that result. form_ is rebuilt for every data row, while now_ carries on from row to
// row.
class FormKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected texts below, such as "0,01" and "1,30000", are written with a decimal comma, so
  // the separators must be set before the first form is built.
  void initTestCase() { luntram::test::UseCommaSeparators(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    // The form reads now_ through this lambda, so a test moves time by assigning to it instead of
    // waiting. The lambda holds the fixture's address, and cleanup destroys the form while the
    // fixture still exists.
    form_->SetSearchClock([this] { return now_; });
    form_->show();
    form_->activateWindow();
    // Focus belongs to the active window: until the form is active, focusWidget() could be null
    // and the tests would have no target for their keys.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void firstActivationFocusesEdit1WithTextSelected() {
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(form_->Edit1->selectedText(), QString("1,30000"));
  }

  // From Edit1 once round the written-out cycle, each way.
  void tabCyclesThroughTheInputsAndButton_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("visits");
    QStringList cycle;
    for (const std::string& name : ExpectedBehaviour().TabCycle()) cycle << FromUtf8(name);
    QCOMPARE(cycle.size(), 5);
    QCOMPARE(cycle.front(), QString("Edit1"));
    // Both lists leave out the starting point and end on Edit1. With the cycle numbered 1 to 5
    // from Edit1, forward is 2, 3, 4, 5, 1 and backward is 5, 4, 3, 2, 1.
    QStringList forward = cycle.mid(1) << cycle.front();
    QStringList backward;
    for (qsizetype i = cycle.size() - 1; i >= 0; --i) backward << cycle[i];
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << forward;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backward;
  }
  void tabCyclesThroughTheInputsAndButton() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, visits);
    QStringList visited;
    for (int i = 0; i < visits.size(); ++i) {
      // Each key goes to whichever widget has the focus by then, so one wrong step shows in all
      // that is visited after it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, visits);
  }

  void button1ShowsTheDefaultFrameOnlyWhileFocused() {
    form_->Button1->setFocus(Qt::TabFocusReason);
    QVERIFY(form_->Button1->isDefault());
    form_->Edit1->setFocus(Qt::TabFocusReason);
    QVERIFY(!form_->Button1->isDefault());
  }

  void onlyEnterOrSpaceOnButton1RunsTheCommand_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Enter on Button1") << "Button1" << int(Qt::Key_Return) << true;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so each needs its
    // own row.
    QTest::newRow("keypad Enter on Button1") << "Button1" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on Button1") << "Button1" << int(Qt::Key_Space) << true;
    QTest::newRow("Escape on Button1") << "Button1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter in Edit1") << "Edit1" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in ComboBox1") << "ComboBox1" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in ComboBox2") << "ComboBox2" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in ComboBox3") << "ComboBox3" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape in Edit1") << "Edit1" << int(Qt::Key_Escape) << false;
  }
  void onlyEnterOrSpaceOnButton1RunsTheCommand() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, runs);
    // All three lists are given a choice first, so that in the rows where nothing runs the key is
    // the reason, not a missing input.
    luntram::test::Choose(form_->ComboBox1, "0,01");
    luntram::test::Choose(form_->ComboBox2, "Buy");
    luntram::test::Choose(form_->ComboBox3, "50");
    auto* target = form_->findChild<QWidget*>(focus);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key(key));
    // Panel13 stays empty and Panel1 hidden until the command runs, so the pair shows both that it
    // ran and that it did not.
    QCOMPARE(form_->Panel13->caption(), runs ? QString("1,30000") : QString());
    QCOMPARE(!form_->Panel1->isHidden(), runs);
  }

  void edit1SelectsAllOnKeyboardFocusOnly_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Tab from Button1") << "Button1" << false << true;
    QTest::newRow("Shift+Tab from ComboBox1") << "ComboBox1" << false << true;
    QTest::newRow("click from Button1") << "Button1" << true << false;
  }
  void edit1SelectsAllOnKeyboardFocusOnly() {
    QFETCH(QString, from);
    QFETCH(bool, byMouse);
    QFETCH(bool, selected);
    auto* start = form_->findChild<QWidget*>(from);
    start->setFocus(Qt::TabFocusReason);
    // The first activation already selected the text. Clearing that here means a selection found
    // at the end was made by the focus change under test.
    form_->Edit1->deselect();
    if (byMouse) {
      QTest::mouseClick(form_->Edit1, Qt::LeftButton, {}, QPoint(10, 10));
    } else {
      // Button1 is the last stop of the cycle and ComboBox1 the one after Edit1, so a single Tab
      // or Shift+Tab reaches the edit box.
      QTest::keyClick(start, Qt::Key_Tab, from == "Button1" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(form_->Edit1->selectedText(), selected ? QString("1,30000") : QString());
  }

  // The written-out searches, each key at its time on the form's clock.
  void typingChoosesTheFirstItemWithThatPrefix_data() {
    QTest::addColumn<int>("search");
    const auto& searches = ExpectedBehaviour().searches;
    // An empty list of searches would add no rows and test nothing, so it counts as a failure.
    QVERIFY(!searches.empty());
    for (std::size_t i = 0; i < searches.size(); ++i) {
      std::string keys;
      // The row's name spells out the search: the characters "5" at a count of 300 add " 5@300"
      // after the list's name.
      for (const auto& key : searches[i].keys)
        keys += " " + key.characters + "@" + std::to_string(key.at.count());
      QTest::addRow("%s%s", searches[i].list.c_str(), keys.c_str()) << int(i);
    }
  }
  void typingChoosesTheFirstItemWithThatPrefix() {
    QFETCH(int, search);
    const auto& expected = ExpectedBehaviour().searches[std::size_t(search)];
    auto* target = form_->findChild<QComboBox*>(FromUtf8(expected.list));
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    // Well after any earlier row's keys.
    const std::chrono::milliseconds start = now_ + 10s;
    for (const auto& key : expected.keys) {
      // Key times count from the start of the row. The clock is set before the key is sent because
      // the form may read it while handling the key; characters within one entry share one time.
      now_ = start + key.at;
      QTest::keyClicks(target, FromUtf8(key.characters));
    }
    QCOMPARE(target->currentText(), FromUtf8(expected.chosen));
  }

  void edit1HasNoLengthLimit() {
    // A QLineEdit stops at 32767 characters by default, so 100000 would be cut short if that limit
    // still applied.
    const QString entry(100000, '7');
    form_->Edit1->setText(entry);
    QCoreApplication::processEvents();
    QCOMPARE(luntram::ui::EntryText(*form_->Edit1), entry);
  }

  // The paste key puts the clipboard's text over the selection, or at the
  // caret, short or long; the caret follows it, the text counts as edited,
  // and the next small edit can be undone on its own.
  void edit1PastesShortAndLongTexts_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("selection_start");
    QTest::addColumn<int>("selection_length");
    // One character more than the bound puts this text just on the far side of it, while the short
    // one stays well below.
    const QString long_text(luntram::ui::kEditHistoryBound + 1, '5');
    for (const auto& [name, pasted] :
         {std::pair{"short", QStringLiteral("9,9")}, std::pair{"long", long_text}}) {
      // The shipped "1,30000" has 7 characters, so 0 and 7 cover it all. Pasting "9,9" at 2 over 3
      // gives "1,9,900" with the caret at 5; at 4 over none it gives "1,309,9000" with the caret
      // at 7.
      QTest::addRow("%s over all", name) << pasted << 0 << 7;
      QTest::addRow("%s over the middle", name) << pasted << 2 << 3;
      QTest::addRow("%s at the caret", name) << pasted << 4 << 0;
    }
  }
  void edit1PastesShortAndLongTexts() {
    QFETCH(QString, pasted);
    QFETCH(int, selection_start);
    QFETCH(int, selection_length);
    QLineEdit* edit = form_->Edit1;
    const QString before = luntram::ui::EntryText(*edit);
    QGuiApplication::clipboard()->setText(pasted);
    if (selection_length > 0)
      edit->setSelection(selection_start, selection_length);
    else
      edit->setCursorPosition(selection_start);
    QTest::keySequence(edit, QKeySequence::Paste);
    QCoreApplication::processEvents();
    QCOMPARE(luntram::ui::EntryText(*edit),
             QString(before).replace(selection_start, selection_length, pasted));
    // The position is asked of EntryWindow because it counts in the whole text, whereas the edit
    // box may hold only a part of a long one.
    QCOMPARE(luntram::ui::EntryWindow::Of(*edit)->CursorPosition(),
             selection_start + pasted.size());
    QVERIFY(edit->isModified());
    const QString pasted_text = luntram::ui::EntryText(*edit);
    QTest::keyClicks(edit, "x");
    QTest::keySequence(edit, QKeySequence::Undo);
    // Undo must take back the "x" alone: the text returns to what it was just after the paste, not
    // to what it was before.
    QCOMPARE(luntram::ui::EntryText(*edit), pasted_text);
  }

 private:
  std::unique_ptr<TForm1> form_;
  // Not reset by init, so time only moves forward: each search starts 10 seconds after the last
  // key of the one before.
  std::chrono::milliseconds now_{0};
};

QTEST_MAIN(FormKeyboardTest)
#include "form_keyboard_test.moc"

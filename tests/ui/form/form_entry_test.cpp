// The entry with a long text: it holds the whole text and the command reads
// it whole, while the edit box is given only a short part of it to lay out;
// the keys that reach beyond that part act on the whole text.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "entry_window.h"
#include "form_test_support.h"

namespace {

// One step of the user: a standard key, a plain key pressed `times` times,
// or text typed.
struct Step {
  QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int times = 1;
  QString typed;
};

Step Standard(QKeySequence::StandardKey key) { return {key, Qt::Key_unknown, {}, 1, {}}; }
Step Press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {QKeySequence::UnknownKey, key, modifiers, times, {}};
}
Step Type(const QString& text) { return {QKeySequence::UnknownKey, Qt::Key_unknown, {}, 1, text}; }

// A megabyte's worth of characters: `unit` repeated, cut to whole units.
QString Repeated(const QString& unit, qsizetype length) {
  return unit.repeated(length / unit.size());
}

const QString kSentinel = QStringLiteral("clipboard before");

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class FormEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
  }
  void cleanup() { form_.reset(); }

  // Pasted over the shipped text, digits, letters with control characters
  // and characters outside the basic plane stay whole in the entry and in
  // row 1's echo, which the command copies from what it read; the edit box
  // holds a short part.
  void longPasteIsHeldWholeAndShownInPart_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addRow("digits") << Repeated("0123456789", 1 << 20);
    QTest::addRow("letters and control characters")
        << Repeated(QString::fromUtf8("a\x07\xD0\xB6\t\x01\x1B\x7F"), 1 << 20);
    QTest::addRow("outside the basic plane")
        << Repeated(QString::fromUtf8("\xF0\x9F\x98\x80x\xE2\x80\xAE"), 1 << 20);
  }
  void longPasteIsHeldWholeAndShownInPart() {
    QFETCH(QString, pasted);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(form_->Edit1, QKeySequence::SelectAll);
    QTest::keySequence(form_->Edit1, QKeySequence::Paste);
    QCoreApplication::processEvents();
    QCOMPARE(luntram::ui::EntryText(*form_->Edit1), pasted);
    QVERIFY(form_->Edit1->text().size() <= 2 * luntram::ui::kShownEntry);
    QVERIFY(!form_->Edit1->text().front().isLowSurrogate());
    QVERIFY(!form_->Edit1->text().back().isHighSurrogate());
    QVERIFY(form_->Edit1->isModified());

    luntram::test::FailureRecorder recorder;
    luntram::test::Choose(form_->ComboBox1, "0,01");
    luntram::test::Choose(form_->ComboBox2, "Buy");
    luntram::test::Choose(form_->ComboBox3, "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    QCOMPARE(form_->Panel13->caption(), pasted);
  }

  // A number after a megabyte of blanks is read whole, with the caret at
  // the start, where the part shown holds only blanks.
  void commandReadsALongNumberWhole() {
    const QString entry = QString(1 << 20, ' ') + "1,3";
    form_->Edit1->setText(entry);
    QTest::keyClick(form_->Edit1, Qt::Key_Home);
    QCoreApplication::processEvents();
    QCOMPARE(form_->Edit1->text().trimmed(), QString());
    QVERIFY(form_->Edit1->text().size() <= 2 * luntram::ui::kShownEntry);
    luntram::test::FailureRecorder recorder;
    luntram::test::Choose(form_->ComboBox1, "0,01");
    luntram::test::Choose(form_->ComboBox2, "Buy");
    luntram::test::Choose(form_->ComboBox3, "50");
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(0));
    QCOMPARE(form_->Panel13->caption(), entry);
    QCOMPARE(form_->Panel16->caption(), QString("1,29850"));
  }

  // The steps on an entry of 200,000 digits, caret at its end, give the
  // whole text and caret that a plain line edit would, and the clipboard.
  void keysActOnTheWholeText_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("cursor");
    QTest::addColumn<QString>("clipboard");
    const QString t = Repeated("0123456789", 200000);
    const qsizetype n = t.size();
    QTest::addRow("Home, type") << QList{Press(Qt::Key_Home), Type("x")} << "x" + t << qsizetype(1)
                                << kSentinel;
    QTest::addRow("End, Backspace") << QList{Press(Qt::Key_End), Press(Qt::Key_Backspace)}
                                    << t.chopped(1) << n - 1 << kSentinel;
    QTest::addRow("select all, type") << QList{Standard(QKeySequence::SelectAll), Type("y")}
                                      << QString("y") << qsizetype(1) << kSentinel;
    QTest::addRow("Shift+Home, Delete")
        << QList{Press(Qt::Key_Home, 1, Qt::ShiftModifier), Press(Qt::Key_Delete)} << QString()
        << qsizetype(0) << kSentinel;
    QTest::addRow("Home, Right across parts, type")
        << QList{Press(Qt::Key_Home), Press(Qt::Key_Right, 5000), Type("z")}
        << QString(t).insert(5000, "z") << qsizetype(5001) << kSentinel;
    QTest::addRow("Left across parts, Backspace")
        << QList{Press(Qt::Key_Left, 5000), Press(Qt::Key_Backspace)}
        << QString(t).remove(n - 5001, 1) << n - 5001 << kSentinel;
    QTest::addRow("Shift+Left across parts, type")
        << QList{Press(Qt::Key_Left, 3000, Qt::ShiftModifier), Type("q")} << t.left(n - 3000) + "q"
        << n - 2999 << kSentinel;
    QTest::addRow("Home, Right, Shift+End, cut")
        << QList{Press(Qt::Key_Home), Press(Qt::Key_Right, 3000),
                 Press(Qt::Key_End, 1, Qt::ShiftModifier), Standard(QKeySequence::Cut)}
        << t.left(3000) << qsizetype(3000) << t.mid(3000);
    QTest::addRow("select all, copy")
        << QList{Standard(QKeySequence::SelectAll), Standard(QKeySequence::Copy)} << t << n << t;
    QTest::addRow("Home, Right, paste")
        << QList{Press(Qt::Key_Home), Press(Qt::Key_Right, 10), Standard(QKeySequence::Paste)}
        << QString(t).insert(10, kSentinel) << 10 + kSentinel.size() << kSentinel;
  }
  void keysActOnTheWholeText() {
    QFETCH(QList<Step>, steps);
    QFETCH(QString, text);
    QFETCH(qsizetype, cursor);
    QFETCH(QString, clipboard);
    QLineEdit* edit = form_->Edit1;
    edit->setText(Repeated("0123456789", 200000));
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(kSentinel);
    for (const Step& step : steps) {
      for (int i = 0; i < step.times; ++i) {
        if (step.standard != QKeySequence::UnknownKey)
          QTest::keySequence(edit, step.standard);
        else if (step.key != Qt::Key_unknown)
          QTest::keyClick(edit, step.key, step.modifiers);
        else
          QTest::keyClicks(edit, step.typed);
        // The next part is brought in between keys, as the event loop runs.
        QCoreApplication::processEvents();
      }
    }
    QCOMPARE(luntram::ui::EntryText(*edit), text);
    QCOMPARE(luntram::ui::EntryWindow::Of(*edit)->CursorPosition(), cursor);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(edit->text().size() <= 2 * luntram::ui::kShownEntry);
  }

  // Tab into the long entry selects all of it, as with a short one.
  void tabSelectsTheWholeLongText() {
    const QString entry = Repeated("0123456789", 100000);
    form_->Edit1->setText(entry);
    QCoreApplication::processEvents();
    form_->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->Button1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(luntram::ui::EntryWindow::Of(*form_->Edit1)->SelectedText(), entry);
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormEntryTest)
#include "form_entry_test.moc"

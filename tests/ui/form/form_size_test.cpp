// The window fits its visible controls: compact at the first showing, one
// step per revealed table row, and it is placed once, from its full size,
// centred on the whole desktop. The sizes are those of the form's behaviour
// written out for every front end (tests/support/form_behaviour.tsv).
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>

#include "Unit1.h"
#include "form_behaviour.h"
#include "form_test_support.h"
#include "window_fit.h"

namespace {

using luntram::test::ExpectedBehaviour;

// Both sizes come from the written-out behaviour, not from the form, so a wrong size in the form
// cannot confirm itself.
QSize Compact() { return {ExpectedBehaviour().compact.width, ExpectedBehaviour().compact.height}; }
QSize Full() { return {ExpectedBehaviour().full.width, ExpectedBehaviour().full.height}; }

// The client heights as the panels are shown in number order.
QList<int> RevealedHeights() {
  // Panels missing from `reveal` add nothing, so the list holds one height per listed panel. The
  // walk goes by number because names sorted as text would put "Panel10" before "Panel2".
  QList<int> heights;
  for (int panel = luntram::kFirstPanel; panel <= luntram::kLastPanel; ++panel) {
    const auto found = ExpectedBehaviour().reveal.find("Panel" + std::to_string(panel));
    if (found != ExpectedBehaviour().reveal.end()) heights << found->second;
  }
  return heights;
}

// Records the client size after every resize of the watched window.
class ResizeSpy : public QObject {
 public:
  // Only events sent after this point are recorded, so the tests create the spy once the window is
  // shown and the inputs are set.
  explicit ResizeSpy(QWidget* window) { window->installEventFilter(this); }
  QList<int> heights;
  QList<int> widths;

 protected:
  // Returning false passes each event on, so the window still handles the resize that is recorded.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      heights << size.height();
      widths << size.width();
    }
    return false;
  }
};

// What the window frame adds around the client area, as total width and height.
QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

}  // namespace

class FormSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { luntram::test::UseCommaSeparators(); }

  void init() {
    // A new form for each test and data row, because the first showing and the first reveal of the
    // table happen only once per window.
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void opensCompactWhereTheFullWindowIsCentred() {
    QCOMPARE(form_->size(), Compact());
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // The window is still compact here, yet the expected corner uses the full size with its frame.
    // On a desktop 1000 wide, a full width of 400 gives x = 300; one of 1100 gives -50, which is
    // held at 0.
    const QSize full = Full() + FrameOf(*form_);
    QCOMPARE(form_->frameGeometry().topLeft(),
             QPoint(std::max(0, (desktop.width() - full.width()) / 2),
                    std::max(0, (desktop.height() - full.height()) / 2)));
  }

  void growsRowByRowKeepingItsCorner_data() {
    QTest::addColumn<QString>("direction");
    QTest::newRow("Buy") << "Buy";
    QTest::newRow("Sell") << "Sell";
    QTest::newRow("none chosen") << "";
  }
  void growsRowByRowKeepingItsCorner() {
    QFETCH(QString, direction);
    SetInputs("0,01", direction);
    const QPoint corner = form_->frameGeometry().topLeft();
    ResizeSpy spy(form_.get());
    form_->Button1->click();
    // The whole sequence must match, so an extra, missing or merged resize fails the test.
    QCOMPARE(spy.heights, RevealedHeights());
    // Without this, empty expected data would match a window that never grew.
    QVERIFY(!spy.heights.isEmpty());
    // The width is the full one from the first step on; only the height grows row by row.
    QCOMPARE(spy.widths, QList<int>(spy.heights.size(), Full().width()));
    QCOMPARE(form_->frameGeometry().topLeft(), corner);
  }

  void laterCommandsAndShowingsKeepSizeAndPlace() {
    SetInputs("0,01", "Buy");
    form_->Button1->click();
    const QRect placed = form_->frameGeometry();
    // Created after the first command, so the growth of that command is not counted and the list
    // must stay empty through the second command, the hide and the show.
    ResizeSpy spy(form_.get());
    luntram::test::Choose(form_->ComboBox2, "Sell");
    form_->Button1->click();
    form_->hide();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(spy.heights, QList<int>());
    QCOMPARE(form_->frameGeometry(), placed);
    QCOMPARE(form_->size(), Full());
  }

  void failedFirstCommandLeavesItCompact() {
    // Must exist before the click, so that the failure is recorded instead of showing a box.
    luntram::test::FailureRecorder recorder;
    // The empty text chooses no lot, which is what makes the command fail.
    SetInputs("", "Buy");
    ResizeSpy spy(form_.get());
    form_->Button1->click();
    QCOMPARE(recorder.failures.size(), std::size_t(1));
    QCOMPARE(spy.heights, QList<int>());
    QCOMPARE(form_->size(), Compact());
    QVERIFY(form_->Panel1->isHidden());
  }

 private:
  void SetInputs(const QString& lot, const QString& direction) {
    luntram::test::Choose(form_->ComboBox1, lot);
    luntram::test::Choose(form_->ComboBox2, direction);
    luntram::test::Choose(form_->ComboBox3, "50");
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormSizeTest)
#include "form_size_test.moc"

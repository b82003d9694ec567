// The form against its behaviour as written out by hand once for every front
// end (tests/support/form_behaviour.tsv): every control's class, parent,
// bounds, caption or items, place in the Tab cycle and visibility at start;
// the form settings; and a font in which every caption fits its control.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include "Unit1.h"
#include "form_behaviour.h"
#include "form_test_support.h"

namespace {

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The Qt class that shows each role of the written-out form.
QByteArray QtClassOf(const std::string& role) {
  if (role == "GroupFrame") return "QGroupBox";
  if (role == "Edit") return "QLineEdit";
  if (role == "DropDownList") return "QComboBox";
  if (role == "Button") return "QPushButton";
  if (role == "Panel") return "TPanel";
  return {};
}

QStringList Items(const ExpectedControl& control) {
  QStringList items;
  for (const std::string& item : control.items) items << FromUtf8(item);
  return items;
}

// The controls that Tab visits, in the order of the form's focus chain.
QList<QWidget*> TabCycle(QWidget& form) {
  QList<QWidget*> cycle;
  for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&form)) cycle << w;
  }
  return cycle;
}

// Horizontal room a caption needs beside its text: a group frame's title
// stands 8 pixels in from the frame's left edge and keeps as much from the
// right one; a panel's bevel takes one pixel each side; an edit box's or a
// push button's frame about four.
int Room(const QByteArray& cls) {
  constexpr int kGroupTitleInset = 8;
  constexpr int kBevel = 1;
  constexpr int kButtonFrame = 4;
  if (cls == "QGroupBox") return 2 * kGroupTitleInset;
  if (cls == "TPanel") return 2 * kBevel;
  return 2 * kButtonFrame;
}

}  // namespace

class FormLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // The shipped number texts carry a decimal comma; a comma locale shows
  // them as written.
  void initTestCase() { luntram::test::UseCommaSeparators(); }
  void init() { form_ = std::make_unique<TForm1>(); }
  void cleanup() { form_.reset(); }

  void controlMatchesDescription_data() {
    QTest::addColumn<int>("row");
    const auto& controls = ExpectedBehaviour().controls;
    QCOMPARE(controls.size(), std::size_t(45));
    for (std::size_t row = 0; row < controls.size(); ++row) {
      QTest::newRow(controls[row].name.c_str()) << int(row);
    }
  }
  void controlMatchesDescription() {
    QFETCH(int, row);
    const ExpectedControl& expected = ExpectedBehaviour().controls[std::size_t(row)];
    auto* control = form_->findChild<QWidget*>(FromUtf8(expected.name));
    QVERIFY(control);
    QCOMPARE(QByteArray(control->metaObject()->className()), QtClassOf(expected.role));
    QCOMPARE(control->parentWidget()->objectName(), FromUtf8(expected.parent));
    QCOMPARE(control->geometry(),
             QRect(expected.left, expected.top, expected.width, expected.height));
    QCOMPARE(luntram::test::CaptionOf(*control), FromUtf8(expected.caption));
    QCOMPARE(luntram::test::ItemsOf(*control), Items(expected));
    QCOMPARE(TabCycle(*form_).indexOf(control), expected.tab_place);
    QCOMPARE(!control->isHidden(), expected.visible);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
      QCOMPARE(list->currentIndex(), -1);
      QVERIFY(!list->isEditable());
      QCOMPARE(list->maxVisibleItems(), 8);
    }
  }

  void formHoldsExactlyTheDescribedControls() {
    QSet<QString> direct;
    for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      direct << child->objectName();
    }
    QSet<QString> expected;
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (control.parent == "Form1") expected << FromUtf8(control.name);
    }
    QCOMPARE(direct, expected);
    QVERIFY(form_->GroupBox2->findChildren<QWidget*>().isEmpty());
    // ComboBox1 lies over GroupBox2, so it must come later in stacking order.
    const QObjectList& order = form_->children();
    QVERIFY(order.indexOf(form_->ComboBox1) > order.indexOf(form_->GroupBox2));
  }

  void formSettings() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(), FromUtf8(ExpectedBehaviour().Text("form-caption")));
    QCOMPARE(form_->size(), QSize(426, 305));
    QCOMPARE(form_->layout(), nullptr);
    QCOMPARE(form_->backgroundRole(), QPalette::Button);
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form_->Button1->autoDefault());
    QVERIFY(!form_->Button1->isDefault());
  }

  // One font for the form and, inherited, every control: 8 points at 96
  // pixels per inch (11 pixels), no style.
  void everyControlHasTheFormsFont() {
    const QFont font = form_->font();
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      auto* widget = form_->findChild<QWidget*>(FromUtf8(control.name));
      QVERIFY(widget != nullptr);
      QVERIFY2(widget->font() == font, control.name.c_str());
    }
  }

  // The open list shows at most eight items and scrolls the rest, with the
  // style the form draws its lists in.
  void openListShowsAtMostEightItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("ComboBox1") << "ComboBox1" << 8 << true;
    QTest::newRow("ComboBox2") << "ComboBox2" << 2 << false;
    QTest::newRow("ComboBox3") << "ComboBox3" << 5 << false;
  }
  void openListShowsAtMostEightItems() {
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(bool, scrolls);
    auto* list = form_->findChild<QComboBox*>(name);
    QVERIFY(list != nullptr);
    QCOMPARE(list->maxVisibleItems(), 8);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
      const QRect item = view->visualRect(list->model()->index(row, 0));
      if (view->viewport()->rect().contains(item)) ++shown;
    }
    QCOMPARE(shown, rows);
    QCOMPARE(view->verticalScrollBar()->isVisible(), scrolls);
    list->hidePopup();
  }

  void captionFitsItsControl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QSize>("room");
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (control.caption.empty()) continue;
      QTest::newRow(control.name.c_str())
          << FromUtf8(control.caption) << QString(QtClassOf(control.role))
          << QSize(control.width, control.height);
    }
    // The widest texts the command can write into the narrowest value column.
    for (const char* text : {"1,23457E6", "100\u00A0000,00000", "-999\u00A0999,99999"}) {
      QTest::newRow(text) << QString::fromUtf8(text) << QString("TPanel") << QSize(97, 17);
    }
  }
  void captionFitsItsControl() {
    QFETCH(QString, text);
    QFETCH(QString, cls);
    QFETCH(QSize, room);
    const QFont font = form_->Panel1->font();
    QCOMPARE(QFontInfo(font).family(), QString("Liberation Sans"));
    const QFontMetrics metrics(font);
    QVERIFY2(metrics.horizontalAdvance(text) + Room(cls.toLatin1()) <= room.width(),
             qPrintable(QString("%1 px").arg(metrics.horizontalAdvance(text))));
    QVERIFY(metrics.height() + Room("TPanel") <= room.height());
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormLayoutTest)
#include "form_layout_test.moc"

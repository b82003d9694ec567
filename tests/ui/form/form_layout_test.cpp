// The form as described: every control's class, parent, bounds, caption or
// items, place in the Tab cycle and visibility at start; the form settings;
// and a font in which every caption fits its control.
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
#include <array>

#include "Unit1.h"
#include "form_test_support.h"

namespace {

struct Control {
  const char* name;
  const char* cls;
  const char* parent;
  QRect bounds;
  const char* caption;  // title, text or caption; empty for the lists
  QStringList items;
  int tab;  // place in the Tab cycle, -1 for none
  bool visible;
};

const QStringList kLots = {"0,01", "0,02", "0,03", "0,05", "0,1", "0,2",
                           "0,3",  "0,5",  "1",    "2",    "3",   "5"};
const QStringList kDirections = {"Buy", "Sell"};
const QStringList kPips = {"50", "100", "150", "200", "250"};

const std::array<Control, 45> kControls = {{
    {"GroupBox1", "QGroupBox", "Form1", {0, 0, 137, 49}, "Позиция входа в рынок", {}, -1, true},
    {"Edit1", "QLineEdit", "GroupBox1", {8, 16, 121, 21}, "1,30000", {}, 0, true},
    {"GroupBox2", "QGroupBox", "Form1", {145, 0, 97, 49}, "Стартовый лот", {}, -1, true},
    {"ComboBox1", "QComboBox", "Form1", {153, 16, 81, 21}, "", kLots, 1, true},
    {"GroupBox3", "QGroupBox", "Form1", {249, 0, 89, 49}, "Направление", {}, -1, true},
    {"ComboBox2", "QComboBox", "GroupBox3", {8, 16, 73, 21}, "", kDirections, 2, true},
    {"GroupBox4", "QGroupBox", "Form1", {345, 0, 81, 49}, "Профит pips", {}, -1, true},
    {"ComboBox3", "QComboBox", "GroupBox4", {8, 16, 65, 21}, "", kPips, 3, true},
    {"Button1", "QPushButton", "Form1", {1, 56, 425, 25}, "Рассчитать", {}, 4, true},
    {"Panel1", "TPanel", "Form1", {1, 88, 65, 25}, "№ Лота", {}, -1, false},
    {"Panel2", "TPanel", "Form1", {73, 88, 96, 25}, "Цена открытия", {}, -1, false},
    {"Panel3", "TPanel", "Form1", {296, 88, 130, 25}, "Цена Проита", {}, -1, false},
    {"Panel4", "TPanel", "Form1", {0, 120, 65, 17}, "1", {}, -1, false},
    {"Panel5", "TPanel", "Form1", {0, 144, 65, 17}, "2", {}, -1, false},
    {"Panel6", "TPanel", "Form1", {0, 168, 65, 17}, "3", {}, -1, false},
    {"Panel7", "TPanel", "Form1", {0, 192, 65, 17}, "4", {}, -1, false},
    {"Panel8", "TPanel", "Form1", {0, 216, 65, 17}, "5", {}, -1, false},
    {"Panel9", "TPanel", "Form1", {0, 240, 65, 17}, "6", {}, -1, false},
    {"Panel10", "TPanel", "Form1", {0, 264, 65, 17}, "7", {}, -1, false},
    {"Panel11", "TPanel", "Form1", {0, 288, 65, 17}, "8", {}, -1, false},
    {"Panel12", "TPanel", "Form1", {176, 88, 113, 25}, "Колличество лотов", {}, -1, false},
    {"Panel13", "TPanel", "Form1", {72, 120, 97, 17}, "", {}, -1, false},
    {"Panel14", "TPanel", "Form1", {176, 120, 113, 17}, "", {}, -1, false},
    {"Panel15", "TPanel", "Form1", {296, 120, 129, 17}, "", {}, -1, false},
    {"Panel16", "TPanel", "Form1", {72, 144, 97, 17}, "", {}, -1, false},
    {"Panel17", "TPanel", "Form1", {72, 168, 97, 17}, "", {}, -1, false},
    {"Panel18", "TPanel", "Form1", {72, 192, 97, 17}, "", {}, -1, false},
    {"Panel19", "TPanel", "Form1", {72, 216, 97, 17}, "", {}, -1, false},
    {"Panel20", "TPanel", "Form1", {72, 240, 97, 17}, "", {}, -1, false},
    {"Panel21", "TPanel", "Form1", {72, 264, 97, 17}, "", {}, -1, false},
    {"Panel22", "TPanel", "Form1", {72, 288, 97, 17}, "", {}, -1, false},
    {"Panel23", "TPanel", "Form1", {176, 144, 113, 17}, "", {}, -1, false},
    {"Panel24", "TPanel", "Form1", {176, 168, 113, 17}, "", {}, -1, false},
    {"Panel25", "TPanel", "Form1", {176, 192, 113, 17}, "", {}, -1, false},
    {"Panel26", "TPanel", "Form1", {176, 216, 113, 17}, "", {}, -1, false},
    {"Panel27", "TPanel", "Form1", {176, 240, 113, 17}, "", {}, -1, false},
    {"Panel28", "TPanel", "Form1", {176, 264, 113, 17}, "", {}, -1, false},
    {"Panel29", "TPanel", "Form1", {176, 288, 113, 17}, "", {}, -1, false},
    {"Panel30", "TPanel", "Form1", {296, 144, 129, 17}, "", {}, -1, false},
    {"Panel31", "TPanel", "Form1", {296, 168, 129, 17}, "", {}, -1, false},
    {"Panel32", "TPanel", "Form1", {296, 192, 129, 17}, "", {}, -1, false},
    {"Panel33", "TPanel", "Form1", {296, 216, 129, 17}, "", {}, -1, false},
    {"Panel34", "TPanel", "Form1", {296, 240, 129, 17}, "", {}, -1, false},
    {"Panel35", "TPanel", "Form1", {296, 264, 129, 17}, "", {}, -1, false},
    {"Panel36", "TPanel", "Form1", {296, 288, 129, 17}, "", {}, -1, false},
}};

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
int Room(const char* cls) {
  constexpr int kGroupTitleInset = 8;
  constexpr int kBevel = 1;
  constexpr int kButtonFrame = 4;
  if (QByteArray(cls) == "QGroupBox") return 2 * kGroupTitleInset;
  if (QByteArray(cls) == "TPanel") return 2 * kBevel;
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
    for (int row = 0; row < int(kControls.size()); ++row) {
      QTest::newRow(kControls[std::size_t(row)].name) << row;
    }
  }
  void controlMatchesDescription() {
    QFETCH(int, row);
    const Control& expected = kControls[std::size_t(row)];
    auto* control = form_->findChild<QWidget*>(expected.name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), expected.cls);
    QCOMPARE(control->parentWidget()->objectName(), QString(expected.parent));
    QCOMPARE(control->geometry(), expected.bounds);
    QCOMPARE(luntram::test::CaptionOf(*control), QString::fromUtf8(expected.caption));
    QCOMPARE(luntram::test::ItemsOf(*control), expected.items);
    QCOMPARE(TabCycle(*form_).indexOf(control), expected.tab);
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
    for (const Control& control : kControls) {
      if (QByteArray(control.parent) == "Form1") expected << control.name;
    }
    QCOMPARE(direct, expected);
    QVERIFY(form_->GroupBox2->findChildren<QWidget*>().isEmpty());
    // ComboBox1 lies over GroupBox2, so it must come later in stacking order.
    const QObjectList& order = form_->children();
    QVERIFY(order.indexOf(form_->ComboBox1) > order.indexOf(form_->GroupBox2));
  }

  void formSettings() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(), QString("Лунтрам"));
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
    for (const Control& control : kControls) {
      auto* widget = form_->findChild<QWidget*>(control.name);
      QVERIFY(widget != nullptr);
      QVERIFY2(widget->font() == font, control.name);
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
    for (const Control& control : kControls) {
      if (*control.caption == '\0') continue;
      QTest::newRow(control.name) << QString::fromUtf8(control.caption) << QString(control.cls)
                                  << control.bounds.size();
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
    QVERIFY2(metrics.horizontalAdvance(text) + Room(qPrintable(cls)) <= room.width(),
             qPrintable(QString("%1 px").arg(metrics.horizontalAdvance(text))));
    QVERIFY(metrics.height() + Room("TPanel") <= room.height());
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormLayoutTest)
#include "form_layout_test.moc"

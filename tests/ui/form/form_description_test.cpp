// The Qt form against the control table it is made from, as the Win32 window
// is: every field of every control reaches its Qt widget (class, parent,
// bounds, caption, items, place in the Tab cycle, visibility at start, list
// settings) and the form's own settings, so that the two windows cannot
// drift apart.
#include "luntram/form_description.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "Unit1.h"
#include "form_test_support.h"
#include "luntram/shipped_text.h"

namespace {

namespace form = luntram::form;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// There is no default case, so a role outside the five gives "", which matches no widget's class
// name and fails the class comparison below.
const char* QtClassOf(form::Role role) {
  switch (role) {
    case form::Role::GroupFrame:
      return "QGroupBox";
    case form::Role::Edit:
      return "QLineEdit";
    case form::Role::DropDownList:
      return "QComboBox";
    case form::Role::Button:
      return "QPushButton";
    case form::Role::Panel:
      return "TPanel";
  }
  return "";
}

// A shipped number text as written in the description, or as the user's
// decimal separator writes it.
bool SameShippedText(const QString& shown, std::string_view described, bool shipped_number) {
  // The text as described passes for every control; only one flagged shipped_number also gets the
  // comparison in the user's decimal mark. This suite sets no separators of its own, so either
  // form can be on screen.
  if (shown == FromUtf8(described)) return true;
  return shipped_number && shown == QString::fromStdString(luntram::LocalizeShippedNumber(
                                        described, luntram::DecimalMark()));
}

// The focus chain is a ring, so the walk starts after the window and stops on coming back to it.
// isVisibleTo asks whether a widget would show if the window did; isVisible would be false
// throughout, as no test here shows the form.
QList<QWidget*> TabCycle(QWidget& window) {
  QList<QWidget*> cycle;
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&window)) cycle << w;
  }
  return cycle;
}

}  // namespace

// Qt Test runs each private slot as a test and pairs a name ending in _data with the slot it
// feeds. init and cleanup surround every data row, so each row gets a form still in its starting
// state; the _data slots run without one and may read only the description.
class FormDescriptionTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { form_ = std::make_unique<TForm1>(); }
  void cleanup() { form_.reset(); }

  void controlMatchesDescription_data() {
    QTest::addColumn<QString>("name");
    for (const form::Control& control : form::Controls()) {
      const QString name = FromUtf8(control.name);
      QTest::newRow(qPrintable(name)) << name;
    }
  }
  void controlMatchesDescription() {
    QFETCH(QString, name);
    const form::Control& expected = *form::FindControl(name.toStdString());
    // findChild searches the whole tree, so controls inside group frames are found too. A failed
    // QVERIFY returns at once, which guards the uses of the pointer below.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), QtClassOf(expected.role));
    QCOMPARE(control->parentWidget()->objectName(), FromUtf8(expected.parent));
    const form::Bounds& b = expected.bounds;
    // geometry() is relative to the parent widget, so a control in a group frame is described from
    // that frame's corner, not the form's.
    QCOMPARE(control->geometry(), QRect(b.left, b.top, b.width, b.height));
    QVERIFY2(SameShippedText(luntram::test::CaptionOf(*control), expected.caption,
                             expected.shipped_numbers),
             qPrintable(luntram::test::CaptionOf(*control)));
    const QStringList items = luntram::test::ItemsOf(*control);
    // Equal sizes must be established first: the loop indexes the described items by the widget's
    // own count.
    QCOMPARE(items.size(), qsizetype(expected.items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      QVERIFY2(SameShippedText(items[i], expected.items[std::size_t(i)], expected.shipped_numbers),
               qPrintable(items[i]));
    }
    // isHidden reports the control's own hidden state, which is meaningful even though the window
    // is not shown.
    QCOMPARE(!control->isHidden(), expected.visible);
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), form::TakesTabFocus(expected.role));
    if (auto* list = qobject_cast<QComboBox*>(control)) {
      QVERIFY(!list->isEditable());
      // Index -1 means that nothing is chosen when the form opens.
      QCOMPARE(list->currentIndex(), -1);
      QCOMPARE(list->maxVisibleItems(), form::kDropDownCount);
    }
  }

  void tabCycleIsTheDescribedOne() {
    QStringList expected;
    for (const form::Control* control : form::TabCycle()) expected << FromUtf8(control->name);
    // The literal names pin the description itself; without them a wrong order could pass as long
    // as the form followed it.
    QCOMPARE(expected, QStringList({"Edit1", "ComboBox1", "ComboBox2", "ComboBox3", "Button1"}));
    QStringList shown;
    for (QWidget* control : TabCycle(*form_)) shown << control->objectName();
    QCOMPARE(shown, expected);
  }

  void noControlBeyondTheDescription() {
    QSet<QString> described;
    for (const form::Control& control : form::Controls()) described << FromUtf8(control.name);
    // Names go into a set, so a duplicate in the table would leave fewer than kControlCount.
    QCOMPARE(described.size(), qsizetype(form::kControlCount));
    QSet<QString> named;
    for (QWidget* child : form_->findChildren<QWidget*>()) {
      // Qt widgets create inner children of their own, so other names are skipped here; this half
      // proves only that each described control exists.
      if (described.contains(child->objectName())) named << child->objectName();
    }
    QCOMPARE(named, described);
    QSet<QString> direct;
    for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      direct << child->objectName();
    QSet<QString> direct_described;
    for (const form::Control& control : form::Controls()) {
      if (control.parent == form::kFormName) direct_described << FromUtf8(control.name);
    }
    // Compared both ways: an extra direct child of the form, even an unnamed one, fails as surely
    // as a missing one.
    QCOMPARE(direct, direct_described);
  }

  void formSettings() {
    QCOMPARE(form_->objectName(), FromUtf8(form::kFormName));
    QCOMPARE(form_->windowTitle(), FromUtf8(form::kFormCaption));
    QCOMPARE(form_->size(), QSize(form::kClientWidth, form::kClientHeight));
  }

  // The extents of the visible direct children give the compact and the full
  // client size that both windows fit themselves to.
  void extentsOfTheDescription() {
    // The predicate picks which controls count towards the extent: here those visible at start,
    // below all of them. Both results are checked for a value before being dereferenced.
    const auto compact = form::VisibleExtent([](const form::Control& c) { return c.visible; });
    QVERIFY(compact.has_value());
    QCOMPARE(QRect(compact->left, compact->top, compact->width, compact->height),
             QRect(0, 0, 426, 81));
    const auto full = form::VisibleExtent([](const form::Control&) { return true; });
    QVERIFY(full.has_value());
    QCOMPARE(QSize(full->width, full->height), QSize(form::kClientWidth, form::kClientHeight));
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(FormDescriptionTest)
#include "form_description_test.moc"

// A change of the user's locale while the program runs: the application reads
// the separators again and the main form shows its shipped number texts with
// the new decimal separator, so the defaults compute at once.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <cstdlib>

#include "Unit1.h"
#include "application.h"
#include "application_environment.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram::ui {

class WindowLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void shippedTextsFollowTheUsersLocale() {
    QCOMPARE(setenv("LC_ALL", "ru_RU.UTF-8", 1), 0);
    InitFloatingPoint();
    LoadRegionalSeparators();
    test::g_application->CreateForm(form_);
    TForm1* const form = form_;
    QVERIFY(form != nullptr);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QStringList boxes;
    const BoxPresenter previous = test::g_application->SetBoxPresenter(
        [&boxes](const BoxContent& box) { boxes << box.text; });
    const auto restore = qScopeGuard([&] { test::g_application->SetBoxPresenter(previous); });
    QCOMPARE(form->Edit1->text(), QString("1,30000"));
    QCOMPARE(form->ComboBox1->itemText(0), QString("0,01"));

    ChangeLocale("en_US.UTF-8");
    QCOMPARE(QString::fromUtf8(DecimalMark().View()), QString("."));
    QCOMPARE(form->Edit1->text(), QString("1.30000"));
    QCOMPARE(form->ComboBox1->itemText(0), QString("0.01"));
    form->ComboBox1->setCurrentIndex(0);
    form->ComboBox2->setCurrentIndex(0);  // Buy
    form->ComboBox3->setCurrentIndex(0);  // 50
    form->Button1->click();
    QCOMPARE(boxes, QStringList());
    QCOMPARE(form->Panel15->caption(), QString("1.30050"));
    QCOMPARE(form->Panel29->caption(), QString("1.28"));
    QVERIFY(!form->Panel36->isHidden());

    ChangeLocale("de_DE.UTF-8");
    QCOMPARE(form->Edit1->text(), QString("1,30000"));
    QCOMPARE(form->ComboBox1->currentText(), QString("0,01"));
    form->Button1->click();
    QCOMPARE(boxes, QStringList());
    QCOMPARE(form->Panel15->caption(), QString("1,30050"));
  }

 private:
  // Made by the application, which clears it when it ends.
  TForm1* form_ = nullptr;

  // The platform's notice of changed regional settings.
  static void ChangeLocale(const char* name) {
    QCOMPARE(setenv("LC_ALL", name, 1), 0);
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(test::g_application, &notice);
  }
};

}  // namespace luntram::ui

int main(int argc, char** argv) {
  return luntram::test::RunUnderApplication<luntram::ui::WindowLocaleTest>(argc, argv,
                                                                           "window_locale_test");
}

#include "window_locale_test.moc"

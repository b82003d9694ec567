// A change of the user's locale while the program runs: the application reads
// the separators again and the main form shows its shipped number texts with
// the new decimal separator, so the defaults compute at once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "application_environment.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram::ui {
namespace {

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new test::ApplicationEnvironment("window_locale_test"));
using test::g_application;

// The platform's notice of changed regional settings.
void ChangeLocale(const char* name) {
  ASSERT_EQ(setenv("LC_ALL", name, 1), 0);
  QEvent notice(QEvent::LocaleChange);
  QCoreApplication::sendEvent(g_application, &notice);
}

TEST(WindowLocaleTest, ShippedTextsFollowTheUsersLocale) {
  ASSERT_EQ(setenv("LC_ALL", "ru_RU.UTF-8", 1), 0);
  InitFloatingPoint();
  LoadRegionalSeparators();
  TForm1* form = nullptr;
  g_application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  std::vector<QString> boxes;
  const BoxPresenter previous = g_application->SetBoxPresenter(
      [&boxes](const BoxContent& box) { boxes.push_back(box.text); });
  EXPECT_EQ(form->Edit1->text(), "1,30000");
  EXPECT_EQ(form->ComboBox1->itemText(0), "0,01");

  ChangeLocale("en_US.UTF-8");
  EXPECT_EQ(DecimalMark().View(), ".");
  EXPECT_EQ(form->Edit1->text(), "1.30000");
  EXPECT_EQ(form->ComboBox1->itemText(0), "0.01");
  form->ComboBox1->setCurrentIndex(0);
  form->ComboBox2->setCurrentIndex(0);  // Buy
  form->ComboBox3->setCurrentIndex(0);  // 50
  form->Button1->click();
  EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
  EXPECT_EQ(form->Panel15->caption(), "1.30050");
  EXPECT_EQ(form->Panel29->caption(), "1.28");
  EXPECT_FALSE(form->Panel36->isHidden());

  ChangeLocale("de_DE.UTF-8");
  EXPECT_EQ(form->Edit1->text(), "1,30000");
  EXPECT_EQ(form->ComboBox1->currentText(), "0,01");
  form->Button1->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Panel15->caption(), "1,30050");

  g_application->SetBoxPresenter(previous);
}

}  // namespace
}  // namespace luntram::ui

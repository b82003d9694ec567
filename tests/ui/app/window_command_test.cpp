// The ladder command through the real main form and the application object:
// the tables of a completed command, and one error box per failure with the
// cells that the failure leaves.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "application_environment.h"
#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "worked_ladders.h"

namespace luntram::ui {
namespace {

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new test::ApplicationEnvironment("window_command_test"));
using test::g_application;

constexpr int kNotChosen = -1;

struct Inputs {
  const char* entry;
  const char* lot;  // nullptr: no item chosen
  const char* direction;
  const char* pips;
};

struct ShownBox {
  BoxContent content;
  // Whether the form, its entry and its button were enabled while the box was
  // open.
  bool form_enabled;
};

// A fresh main form for every test, shown, and a presenter that records the
// boxes instead of showing them.
class WindowCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    SetRegionalSeparators({*Separator::FromUtf8(","), *Separator::FromUtf8(" ")});
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    previous_ = g_application->SetBoxPresenter([this](const BoxContent& box) {
      shown_.push_back(
          {box, form_->isEnabled() && form_->Edit1->isEnabled() && form_->Button1->isEnabled()});
    });
  }
  void TearDown() override {
    g_application->SetBoxPresenter(std::move(previous_));
    LoadRegionalSeparators();
  }

  static void Choose(QComboBox* list, const char* item) {
    list->setCurrentIndex(item == nullptr ? kNotChosen : list->findText(QString::fromUtf8(item)));
    ASSERT_EQ(list->currentText(), QString::fromUtf8(item == nullptr ? "" : item));
  }

  void RunCommand(const Inputs& inputs) {
    form_->Edit1->setText(QString::fromUtf8(inputs.entry));
    Choose(form_->ComboBox1, inputs.lot);
    Choose(form_->ComboBox2, inputs.direction);
    Choose(form_->ComboBox3, inputs.pips);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
  }

  QString Cell(int panel) const { return form_->Panel(panel)->caption(); }

  bool TableVisible() const {
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      if (form_->Panel(panel)->isHidden()) return false;
    return true;
  }

  void ExpectTable(const test::LadderTable& table) const {
    for (int row = 1; row <= kLevels; ++row) {
      const test::LadderRow& texts = table[std::size_t(row - 1)];
      EXPECT_EQ(Cell(EntryCell(row)), QString::fromUtf8(texts.entry)) << "row " << row;
      EXPECT_EQ(Cell(LotCell(row)), QString::fromUtf8(texts.lot)) << "row " << row;
      EXPECT_EQ(Cell(ProfitCell(row)), QString::fromUtf8(texts.profit)) << "row " << row;
    }
  }

  std::unique_ptr<TForm1> form_;
  std::vector<ShownBox> shown_;

 private:
  BoxPresenter previous_;
};

constexpr Inputs kBuyDefaults{"1,30000", "0,01", "Buy", "50"};
constexpr Inputs kSellDefaults{"1,30000", "0,01", "Sell", "50"};

TEST_F(WindowCommandTest, BuyAndSellWithTheDefaultsFillAndRevealTheTable) {
  RunCommand(kBuyDefaults);
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(TableVisible());
  ExpectTable(test::kBuyLadder);

  RunCommand(kSellDefaults);
  EXPECT_TRUE(shown_.empty());
  ExpectTable(test::kSellLadder);
}

struct FailureRow {
  const char* name;
  Inputs inputs;
  const char* box_text;
  // Cells with a new text; nullptr: some price form, not checked digit by digit.
  std::map<int, const char*> written;
};

TEST_F(WindowCommandTest, EachFailureShowsOneBoxAndLeavesTheCellsWrittenSoFar) {
  const FailureRow rows[] = {
      {"entry is no number",
       {"abc", "0,01", "Buy", "50"},
       "'abc' is not a valid floating point value.",
       {{13, "abc"}, {14, "0,01"}}},
      {"lot not chosen",
       {"1,30000", nullptr, "Buy", "50"},
       "'' is not a valid floating point value.",
       {{13, "1,30000"}, {14, ""}}},
      {"pips not chosen",
       {"1,30000", "0,01", "Sell", nullptr},
       "'' is not a valid floating point value.",
       {{13, "1,30000"}, {14, "0,01"}}},
      {"overflow at the second entry price",
       {"1e4931", "5", "Buy", "50"},
       "Floating point overflow.",
       {{13, "1e4931"}, {14, "5"}, {15, nullptr}, {30, nullptr}, {23, "10"}}},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    shown_.clear();

    RunCommand(row.inputs);

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].content.text, QString::fromUtf8(row.box_text));
    EXPECT_EQ(shown_[0].content.title, QStringLiteral("window_command_test"));
    EXPECT_EQ(shown_[0].content.icon, QMessageBox::Critical);
    EXPECT_TRUE(shown_[0].form_enabled);
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_TRUE(form_->Button1->isEnabled());

    for (int panel = 13; panel <= kLastPanel; ++panel) {
      const auto written = row.written.find(panel);
      if (written == row.written.end()) {
        EXPECT_EQ(Cell(panel), QString()) << "Panel" << panel;
      } else if (written->second == nullptr) {
        EXPECT_FALSE(Cell(panel).isEmpty()) << "Panel" << panel;
      } else {
        EXPECT_EQ(Cell(panel), QString::fromUtf8(written->second)) << "Panel" << panel;
      }
    }
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      EXPECT_TRUE(form_->Panel(panel)->isHidden()) << "Panel" << panel;
  }
}

TEST_F(WindowCommandTest, AfterAnOverflowTheNextCommandComputesAsAFirstOne) {
  RunCommand({"1e4931", "5", "Buy", "50"});
  ASSERT_EQ(shown_.size(), 1u);
  RunCommand(kBuyDefaults);
  EXPECT_EQ(shown_.size(), 1u);
  ExpectTable(test::kBuyLadder);
  EXPECT_TRUE(TableVisible());
}

TEST_F(WindowCommandTest, WindowsKeepTheFloatingPointControlWord) {
  EXPECT_TRUE(luntram::detail::ProgramEnvironmentLoaded());
}

}  // namespace
}  // namespace luntram::ui

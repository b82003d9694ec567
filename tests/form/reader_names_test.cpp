// What a screen reader hears for the controls of the form.
#include "luntram/reader_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "luntram/ladder_command.h"

namespace {

using luntram::form::CellReaderName;
using luntram::form::FindControl;
using luntram::form::PartOfTable;
using luntram::form::ReaderLabelOf;
using luntram::form::ReaderName;
using luntram::form::ReaderRole;
using luntram::form::ReaderRoleOf;
using luntram::form::TablePart;

// `control` is the name that FindControl looks up, and it also serves as the name of the test
// case, so it must be unique in the table and made of letters and digits.
struct NameRow {
  const char* control;
  TablePart part;
  ReaderRole role;
  const char* name;
};

class ReaderNameTest : public testing::TestWithParam<NameRow> {};

TEST_P(ReaderNameTest, PartRoleAndName) {
  const luntram::form::Control* control = FindControl(GetParam().control);
  // Has to stop the test, since the checks below dereference the pointer.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(PartOfTable(*control), GetParam().part);
  EXPECT_EQ(ReaderRoleOf(*control), GetParam().role);
  EXPECT_EQ(ReaderName(*control), GetParam().name);
}

// A row header's name is the first column's caption and the row number, with Panel4 to Panel11
// standing for rows 1 to 8, so Panel11 is 11 - 3 = 8. A cell's name is its row header's name, a
// comma and its column's caption: Panel29 is 21 + 8, the lots of row 8, and Panel30 is 28 + 2, the
// profit of row 2. Names are compared exactly, so the captions must keep their spelling letter for
// letter.
INSTANTIATE_TEST_SUITE_P(
    Controls, ReaderNameTest,
    testing::Values(
        // Inputs by the frame around them; ComboBox1 lies over its frame
        // without being its child.
        NameRow{"Edit1", TablePart::None, ReaderRole::Text, "Позиция входа в рынок"},
        NameRow{"ComboBox1", TablePart::None, ReaderRole::ComboBox, "Стартовый лот"},
        NameRow{"ComboBox2", TablePart::None, ReaderRole::ComboBox, "Направление"},
        NameRow{"ComboBox3", TablePart::None, ReaderRole::ComboBox, "Профит pips"},
        NameRow{"Button1", TablePart::None, ReaderRole::PushButton, "Рассчитать"},
        NameRow{"GroupBox2", TablePart::None, ReaderRole::Grouping, "Стартовый лот"},
        // The header row, whose panels stand a pixel off their columns.
        NameRow{"Panel1", TablePart::ColumnHeader, ReaderRole::ColumnHeader, "№ Лота"},
        NameRow{"Panel2", TablePart::ColumnHeader, ReaderRole::ColumnHeader, "Цена открытия"},
        NameRow{"Panel12", TablePart::ColumnHeader, ReaderRole::ColumnHeader, "Колличество лотов"},
        NameRow{"Panel3", TablePart::ColumnHeader, ReaderRole::ColumnHeader, "Цена Проита"},
        NameRow{"Panel4", TablePart::RowHeader, ReaderRole::RowHeader, "№ Лота 1"},
        NameRow{"Panel11", TablePart::RowHeader, ReaderRole::RowHeader, "№ Лота 8"},
        // Row 1's cells are numbered apart from the other rows'.
        NameRow{"Panel13", TablePart::Cell, ReaderRole::Cell, "№ Лота 1, Цена открытия"},
        NameRow{"Panel14", TablePart::Cell, ReaderRole::Cell, "№ Лота 1, Колличество лотов"},
        NameRow{"Panel15", TablePart::Cell, ReaderRole::Cell, "№ Лота 1, Цена Проита"},
        NameRow{"Panel16", TablePart::Cell, ReaderRole::Cell, "№ Лота 2, Цена открытия"},
        NameRow{"Panel29", TablePart::Cell, ReaderRole::Cell, "№ Лота 8, Колличество лотов"},
        NameRow{"Panel30", TablePart::Cell, ReaderRole::Cell, "№ Лота 2, Цена Проита"},
        NameRow{"Panel36", TablePart::Cell, ReaderRole::Cell, "№ Лота 8, Цена Проита"}),
    [](const testing::TestParamInfo<NameRow>& row) { return std::string(row.param.control); });

// Every cell is named by the row and the column that the ladder command
// writes it for.
TEST(ReaderNames, EveryCellNamedByItsLadderRowAndColumn) {
  // Written out here instead of being asked from the form's code, so that a caption changed there
  // shows up as a failure.
  const std::string entry = "Цена открытия";
  const std::string lot = "Колличество лотов";
  const std::string profit = "Цена Проита";
  for (int row = 1; row <= luntram::kLevels; ++row) {
    const std::string row_name = "№ Лота " + std::to_string(row) + ", ";
    // Pairs each of the row's three panel numbers with the column it must be read as. The numbers
    // come from the ladder command's own functions, so a renumbering on only one side fails here.
    for (const auto& [panel, column] :
         {std::pair{luntram::EntryCell(row), entry}, std::pair{luntram::LotCell(row), lot},
          std::pair{luntram::ProfitCell(row), profit}}) {
      // Control names are "Panel" and the number: entry cell 16 becomes "Panel16", which must be
      // read as row 2.
      const auto* cell = FindControl("Panel" + std::to_string(panel));
      ASSERT_NE(cell, nullptr);
      // The panel's name is added to the message because one test runs through all the cells, and
      // the failed line alone would not tell which.
      EXPECT_EQ(PartOfTable(*cell), TablePart::Cell) << cell->name;
      EXPECT_EQ(ReaderName(*cell), row_name + column) << cell->name;
    }
  }
}

// A cell is named by its text, and a stale one says so after it.
TEST(ReaderNames, ACellsNameIsItsTextAndWhetherItIsStale) {
  struct Row {
    const char* text;
    bool stale;
    const char* name;
  };
  for (const Row& row :
       {Row{"1,29850", false, "1,29850"}, Row{"1,29850", true, "1,29850, устарело"},
        Row{"", false, ""}, Row{"", true, "устарело"}, Row{"1 234,5", true, "1 234,5, устарело"}})
    EXPECT_EQ(CellReaderName(row.text, row.stale), row.name) << row.text << " " << row.stale;
}

// Each input is labelled by the frame that names it, ComboBox1 too, which
// lies over its frame without being its child; nothing else has a label.
TEST(ReaderNames, EachInputIsLabelledByItsFrame) {
  for (const auto& [input, frame] :
       {std::pair{"Edit1", "GroupBox1"}, std::pair{"ComboBox1", "GroupBox2"},
        std::pair{"ComboBox2", "GroupBox3"}, std::pair{"ComboBox3", "GroupBox4"}}) {
    const auto* control = FindControl(input);
    ASSERT_NE(control, nullptr);
    const auto* label = ReaderLabelOf(*control);
    ASSERT_NE(label, nullptr) << input;
    EXPECT_EQ(label->name, frame) << input;
  }
  for (const char* other : {"GroupBox2", "Button1", "Panel1", "Panel5", "Panel16"}) {
    const auto* control = FindControl(other);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ReaderLabelOf(*control), nullptr) << other;
  }
}

}  // namespace

// What a screen reader gets of the Win32 form through the system's
// accessibility interface (the object AccessibleObjectFromWindow gives for a
// control's client area): every control's name and role, and the result
// cells' texts as their descriptions after a command and after a failure.
#include <oleacc.h>

#include <string>

#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

namespace form = luntram::form;

struct ReadControl {
  bool found = false;
  std::wstring name;
  long role = 0;
  std::wstring description;
};

std::wstring Taken(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

ReadControl Read(HWND window) {
  ReadControl read;
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))))
    return read;
  read.found = true;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &text))) read.name = Taken(text);
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) read.role = role.lVal;
  VariantClear(&role);
  text = nullptr;
  if (SUCCEEDED(accessible->get_accDescription(self, &text))) read.description = Taken(text);
  accessible->Release();
  return read;
}

// The roles a reader announces, written out per kind of control.
long ExpectedRole(const form::Control& control) {
  switch (form::PartOfTable(control)) {
    case form::TablePart::ColumnHeader:
      return ROLE_SYSTEM_COLUMNHEADER;
    case form::TablePart::RowHeader:
      return ROLE_SYSTEM_ROWHEADER;
    case form::TablePart::Cell:
      return ROLE_SYSTEM_CELL;
    case form::TablePart::None:
      break;
  }
  switch (control.role) {
    case form::Role::GroupFrame:
      return ROLE_SYSTEM_GROUPING;
    case form::Role::Edit:
      return ROLE_SYSTEM_TEXT;
    case form::Role::DropDownList:
      return ROLE_SYSTEM_COMBOBOX;
    case form::Role::Button:
      return ROLE_SYSTEM_PUSHBUTTON;
    case form::Role::Panel:
      break;
  }
  return 0;
}

class WindowReaderTest : public WindowFixture {
 protected:
  void ExpectCellsReadAsShown() {
    for (const form::Control& control : form::Controls()) {
      if (form::PartOfTable(control) != form::TablePart::Cell) continue;
      const ReadControl read = Read(Control(control.name));
      EXPECT_EQ(Utf8(read.description), Caption(control.name)) << control.name;
    }
  }
};

TEST_F(WindowReaderTest, EveryControlNamedAndRoled) {
  Show();
  for (const form::Control& control : form::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    const ReadControl read = Read(Control(control.name));
    ASSERT_TRUE(read.found);
    EXPECT_EQ(Utf8(read.name), form::ReaderName(control));
    EXPECT_EQ(read.role, ExpectedRole(control));
  }
}

TEST_F(WindowReaderTest, CellsReadTheirTextsAfterACommandAndAfterAFailure) {
  Show();
  Choose("ComboBox1", "0,01");
  Choose("ComboBox2", "Buy");
  Choose("ComboBox3", "50");
  Click("Button1");
  ASSERT_FALSE(Caption("Panel36").empty());
  ExpectCellsReadAsShown();

  SetEntry("abc");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_EQ(Caption("Panel13"), "abc");
  ExpectCellsReadAsShown();
}

}  // namespace
}  // namespace luntram::test

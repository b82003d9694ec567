// What a screen reader gets of the Win32 form through the system's
// accessibility interface (the object AccessibleObjectFromWindow gives for a
// control's client area): every control's name and role, and the result
// cells' texts as their descriptions after a command and after a failure.
#include <oleacc.h>

#include <functional>
#include <map>
#include <string>

#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

namespace form = luntram::form;

// A query that fails leaves its field at the default; `found` separates a window without an
// accessible object from one whose texts are empty.
struct ReadControl {
  bool found = false;
  std::wstring name;
  long role = 0;
  std::wstring description;
};

// Takes over the string and frees it, so the caller must not use it again. A null BSTR counts as
// empty, and the length comes from the BSTR itself, not from a terminator.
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
  // CHILDID_SELF as a VT_I4 asks about the object itself, not one of its child elements.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &text))) read.name = Taken(text);
  VARIANT role;
  VariantInit(&role);
  // A role may also come as a string; it then stays 0, which matches no expected role, and
  // VariantClear frees it.
  if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) read.role = role.lVal;
  VariantClear(&role);
  // Taken has freed the first string, so the old pointer must not reach it a second time.
  text = nullptr;
  if (SUCCEEDED(accessible->get_accDescription(self, &text))) read.description = Taken(text);
  accessible->Release();
  return read;
}

// The role a reader announces for each control, written out by name.
std::map<std::string, long, std::less<>> ExpectedRoles() {
  // The transparent std::less<> lets a name be looked up without first becoming a std::string.
  // Panel12 is listed here because it falls between the two numbered ranges below.
  std::map<std::string, long, std::less<>> roles = {
      {"GroupBox1", ROLE_SYSTEM_GROUPING},  {"GroupBox2", ROLE_SYSTEM_GROUPING},
      {"GroupBox3", ROLE_SYSTEM_GROUPING},  {"GroupBox4", ROLE_SYSTEM_GROUPING},
      {"Edit1", ROLE_SYSTEM_TEXT},          {"ComboBox1", ROLE_SYSTEM_COMBOBOX},
      {"ComboBox2", ROLE_SYSTEM_COMBOBOX},  {"ComboBox3", ROLE_SYSTEM_COMBOBOX},
      {"Button1", ROLE_SYSTEM_PUSHBUTTON},  {"Panel1", ROLE_SYSTEM_COLUMNHEADER},
      {"Panel2", ROLE_SYSTEM_COLUMNHEADER}, {"Panel12", ROLE_SYSTEM_COLUMNHEADER},
      {"Panel3", ROLE_SYSTEM_COLUMNHEADER},
  };
  // Panel4 to Panel11 number the rows; Panel13 to Panel36 are the cells.
  for (int panel = 4; panel <= 11; ++panel)
    roles.emplace("Panel" + std::to_string(panel), ROLE_SYSTEM_ROWHEADER);
  for (int panel = 13; panel <= 36; ++panel)
    roles.emplace("Panel" + std::to_string(panel), ROLE_SYSTEM_CELL);
  return roles;
}

class WindowReaderTest : public WindowFixture {
 protected:
  // Compares each cell's description with its window text, whatever that is. Two empty texts agree
  // as well, so a caller first asserts that some cell is filled.
  void ExpectCellsReadAsShown() {
    for (const auto& [name, role] : roles_) {
      if (role != ROLE_SYSTEM_CELL) continue;
      const ReadControl read = Read(Control(name));
      EXPECT_EQ(Utf8(read.description), Caption(name)) << name;
    }
  }

  const std::map<std::string, long, std::less<>> roles_ = ExpectedRoles();
};

TEST_F(WindowReaderTest, EveryControlNamedAndRoled) {
  Show();
  // The names come from the form's own list and the roles from the table above, so a control added
  // to the form without a role here stops the test.
  for (const form::Control& control : form::Controls()) {
    SCOPED_TRACE(std::string(control.name));
    const ReadControl read = Read(Control(control.name));
    ASSERT_TRUE(read.found);
    EXPECT_EQ(Utf8(read.name), form::ReaderName(control));
    const auto expected = roles_.find(control.name);
    ASSERT_NE(expected, roles_.end()) << "no role written out";
    EXPECT_EQ(read.role, expected->second);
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

  // The second reading would catch descriptions left over from the first command. The fixture
  // records the box instead of showing it, so Click returns, and a count of 1 means the first
  // command raised none.
  SetEntry("abc");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  ASSERT_EQ(Caption("Panel13"), "abc");
  ExpectCellsReadAsShown();
}

}  // namespace
}  // namespace luntram::test

// The Win32 form against the form's behaviour written out once for every
// front end (tests/support/form_behaviour.tsv), where the form and keyboard
// tests do not reach: the names a reader gets through the system's
// accessibility interface for the controls outside the result table, before
// and after a choice in the lists, and after a completed command, each
// written-out failure's box.
#include <oleacc.h>

#include <string>

#include "form_behaviour.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

using luntram::test::ExpectedBehaviour;
using luntram::test::ExpectedControl;

// The accessible name of the control's client area, as a reader asks for it.
std::string ReaderNameOf(HWND window) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))))
    return "(no accessible object)";
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  std::wstring name;
  if (SUCCEEDED(accessible->get_accName(self, &text)) && text != nullptr)
    name.assign(text, SysStringLen(text));
  SysFreeString(text);
  accessible->Release();
  return Utf8(name);
}

class WindowBehaviourTest : public WindowFixture {};

TEST_F(WindowBehaviourTest, ReaderNamesOutsideTheTable) {
  Show();
  for (const bool chosen : {false, true}) {
    for (const ExpectedControl& control : ExpectedBehaviour().controls) {
      if (control.role == "Panel") continue;
      SCOPED_TRACE(control.name + (chosen ? " after a choice" : ""));
      if (chosen && !control.items.empty()) Choose(control.name, control.items.front());
      EXPECT_EQ(ReaderNameOf(Control(control.name)), control.reader_name);
    }
  }
}

TEST_F(WindowBehaviourTest, FailuresAsWrittenOut) {
  Show();
  ASSERT_FALSE(ExpectedBehaviour().failures.empty());
  Choose("ComboBox1", "0,01");
  Choose("ComboBox2", "Buy");
  Choose("ComboBox3", "50");
  for (const auto& failure : ExpectedBehaviour().failures) {
    SCOPED_TRACE(failure.entry);
    SetEntry("1,30000");
    Click("Button1");
    ASSERT_TRUE(boxes_.empty());
    SetEntry(failure.entry);
    Click("Button1");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Utf8(boxes_[0].box.text), failure.box_text);
    EXPECT_EQ(boxes_[0].box.title, L"Luntram");
    boxes_.clear();
  }
}

}  // namespace
}  // namespace luntram::test

// The Win32 application object: the title from the program file's name on
// the application window (the taskbar button) while the form's caption stays.
#include "window_test_support.h"

namespace luntram::test {
namespace {

// Checks how a program path becomes the application title, first in the free function and then in
// a TApplication built from the same path. The fixture test then compares the live windows: the
// application window has no owner and itself owns the form.
struct TitleRow {
  const wchar_t* path;
  const wchar_t* title;
};

class TitleTest : public testing::TestWithParam<TitleRow> {};

TEST_P(TitleTest, FromProgramPath) {
  EXPECT_EQ(win::ApplicationTitle(GetParam().path), GetParam().title);
  const win::TApplication application(GetParam().path);
  EXPECT_EQ(application.Title(), GetParam().title);
}

// The title is the file name up to its first dot, with the first letter kept and the rest in lower
// case: "my.sample.tool.exe" gives "my", not "My". A dot in a directory, as in "a.b", cuts
// nothing.
INSTANTIATE_TEST_SUITE_P(Rows, TitleTest,
                         testing::Values(TitleRow{L"C:\\Tools\\SAMPLE.EXE", L"Sample"},
                                         TitleRow{L"C:\\Tools\\my.sample.tool.exe", L"my"},
                                         TitleRow{L"D:\\Work\\README", L"Readme"},
                                         TitleRow{L"D:\\Work\\.sample.exe", L""},
                                         TitleRow{L"C:\\Программы\\ЛУНТРАМ.EXE", L"Лунтрам"},
                                         TitleRow{L"NOPATH.EXE", L"Nopath"},
                                         TitleRow{L"C:\\a.b\\NAME", L"Name"}));

// Of the 300 letters 255 remain: the first "A" and 254 lowered ones.
TEST(ApplicationTitle, KeepsAtMost255Characters) {
  const std::wstring name(300, L'A');
  EXPECT_EQ(win::ApplicationTitle(L"C:\\" + name + L".exe"), L"A" + std::wstring(254, L'a'));
}

class ApplicationWindowTest : public WindowFixture {};

TEST_F(ApplicationWindowTest, TaskbarButtonCarriesTheTitleAndOwnsTheForm) {
  EXPECT_EQ(Application().Title(), L"Luntram");
  EXPECT_EQ(win::Utf8(Text(Form().Handle())), "Лунтрам");
  EXPECT_EQ(GetWindow(Form().Handle(), GW_OWNER), Application().Handle());
  EXPECT_EQ(GetWindow(Application().Handle(), GW_OWNER), nullptr);
}

}  // namespace
}  // namespace luntram::test

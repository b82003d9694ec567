// The Win32 application object: the title from the program file's name on
// the application window (the taskbar button) while the form's caption stays.
#include <string>

#include "controls.h"
#include "window_test_support.h"

namespace luntram::test {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Rows, TitleTest,
                         testing::Values(TitleRow{L"C:\\Tools\\SAMPLE.EXE", L"Sample"},
                                         TitleRow{L"C:\\Tools\\my.sample.tool.exe", L"my"},
                                         TitleRow{L"D:\\Work\\README", L"Readme"},
                                         TitleRow{L"D:\\Work\\.sample.exe", L""},
                                         TitleRow{L"C:\\Программы\\ЛУНТРАМ.EXE", L"Лунтрам"},
                                         TitleRow{L"NOPATH.EXE", L"Nopath"},
                                         TitleRow{L"C:\\a.b\\NAME", L"Name"},
                                         // Unpaired surrogates, which a file
                                         // name may hold, become U+FFFD.
                                         TitleRow{L"C:\\Tools\\\xD800X.EXE", L"\xFFFDx"},
                                         TitleRow{L"C:\\Tools\\AB\xDC00.EXE", L"Ab\xFFFD"}));

TEST(ApplicationTitle, KeepsAtMost255Characters) {
  const std::wstring name(300, L'A');
  EXPECT_EQ(win::ApplicationTitle(L"C:\\" + name + L".exe"), L"A" + std::wstring(254, L'a'));
}

class ApplicationWindowTest : public WindowFixture {};

TEST_F(ApplicationWindowTest, TaskbarButtonCarriesTheTitleAndOwnsTheForm) {
  EXPECT_EQ(Application().Title(), L"Luntram");
  EXPECT_EQ(Utf8(Text(Form().Handle())), "Лунтрам");
  EXPECT_EQ(GetWindow(Form().Handle(), GW_OWNER), Application().Handle());
  EXPECT_EQ(GetWindow(Application().Handle(), GW_OWNER), nullptr);
}

}  // namespace
}  // namespace luntram::test

namespace luntram::test {
namespace {

// Records whether the form was ever shown.
class ShowRecorder final : public win::Subclass {
 public:
  using Subclass::Subclass;
  bool shown = false;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SHOWWINDOW && wparam) shown = true;
    if (message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(lparam)->flags & SWP_SHOWWINDOW))
      shown = true;
    return CallOriginal(message, wparam, lparam);
  }
};

struct RunRow {
  const char* name;
  int show_command;
  bool form_shown;
};

class RunTest : public WindowFixture, public testing::WithParamInterface<RunRow> {};

// The loop runs until the form is closed, then the form is destroyed and the
// exit code is 0; started minimised, only the taskbar button shows.
TEST_P(RunTest, RunsUntilTheFormIsClosed) {
  const HWND form = Form().Handle();
  ShowRecorder recorder(form);
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(Application().Run(GetParam().show_command), 0);
  EXPECT_EQ(Application().MainForm(), nullptr);
  EXPECT_EQ(win::Form1, nullptr);
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(recorder.shown, GetParam().form_shown);
  EXPECT_EQ(IsIconic(Application().Handle()) != FALSE, !GetParam().form_shown);
}

INSTANTIATE_TEST_SUITE_P(ShowCommands, RunTest,
                         testing::Values(RunRow{"Normal", SW_SHOWNORMAL, true},
                                         RunRow{"Default", SW_SHOWDEFAULT, true},
                                         RunRow{"MinimisedNotActive", SW_SHOWMINNOACTIVE, false}),
                         [](const testing::TestParamInfo<RunRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace luntram::test

// The command through the Win32 form: worked ladders into the cells, the
// table revealed panel by panel with the window growing around it, failures
// in one error box each with the form disabled meanwhile, settings-change
// notices, and the end of the run.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "controls.h"
#include "luntram/errors.h"
#include "window_test_support.h"
#include "worked_ladders.h"

namespace luntram::test {
namespace {

// Records the client height at every size change of the form.
class SizeRecorder final : public win::Subclass {
 public:
  using Subclass::Subclass;
  std::vector<int> heights;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
    // The high word of a WM_SIZE lParam is the new client height, the low word the width.
    if (message == WM_SIZE) heights.push_back(HIWORD(lparam));
    return CallOriginal(message, wparam, lparam);
  }
};

class WindowCommandTest : public WindowFixture {
 protected:
  // Makes all three choices, with the lot written with a comma, as the fixture's separators are at
  // the start. Only the direction differs between the callers; with the entry at 1,30000 these are
  // the inputs the worked ladders are compared for.
  void ChooseDefaults(std::string_view direction) {
    Choose("ComboBox1", "0,01");
    Choose("ComboBox2", direction);
    Choose("ComboBox3", "50");
  }
  // Compares the captions as text, so separators and the number of decimals count too. Rows run
  // from 1 but the table is indexed from 0, hence the row - 1.
  void ExpectLadder(const LadderTable& ladder) {
    for (int row = 1; row <= kLevels; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const LadderRow& expected = ladder[std::size_t(row - 1)];
      EXPECT_EQ(PanelCaption(EntryCell(row)), expected.entry);
      EXPECT_EQ(PanelCaption(LotCell(row)), expected.lot);
      EXPECT_EQ(PanelCaption(ProfitCell(row)), expected.profit);
    }
  }
};

struct LadderCase {
  const char* direction;
  const LadderTable* ladder;
};

class WorkedLadderTest : public WindowCommandTest,
                         public testing::WithParamInterface<LadderCase> {};

TEST_P(WorkedLadderTest, ClickFillsTheCellsAndGrowsTheWindowPanelByPanel) {
  Show();
  const POINT before = TopLeft();
  ChooseDefaults(GetParam().direction);
  // Attached only after Show, so the sizes set while the form opens are not in the list.
  SizeRecorder sizes(Form().Handle());
  Click("Button1");
  ExpectLadder(*GetParam().ladder);
  // From the compact height of 81 the first step adds 32, then eight steps add 24 each: 113 + 8 *
  // 24 = 305. The whole vector is compared, so one jump to the full height, a repeated size or
  // another order fails, even where the final height is right.
  EXPECT_EQ(sizes.heights, (std::vector<int>{113, 137, 161, 185, 209, 233, 257, 281, 305}));
  const SIZE client = ClientSize();
  EXPECT_EQ(client.cx, 426);
  EXPECT_EQ(client.cy, 305);
  EXPECT_EQ(TopLeft().x, before.x);
  EXPECT_EQ(TopLeft().y, before.y);
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
    EXPECT_TRUE(IsShown(Form().Panel(panel))) << "Panel" << panel;
  EXPECT_TRUE(boxes_.empty());
  // A second command changes neither size nor position.
  Click("Button1");
  EXPECT_EQ(ClientSize().cy, 305);
  EXPECT_EQ(TopLeft().y, before.y);
}

INSTANTIATE_TEST_SUITE_P(Directions, WorkedLadderTest,
                         testing::Values(LadderCase{"Buy", &kBuyLadder},
                                         LadderCase{"Sell", &kSellLadder}),
                         [](const testing::TestParamInfo<LadderCase>& row) {
                           return std::string(row.param.direction);
                         });

// None of the three lists has a choice here. The command still completes: the window grows to its
// full height, the first entry cell stays empty and no error box comes up.
TEST_F(WindowCommandTest, NoDirectionRevealsAnEmptyTable) {
  Show();
  Click("Button1");
  EXPECT_EQ(ClientSize().cy, 305);
  EXPECT_EQ(PanelCaption(13), "");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(WindowCommandTest, FailureShowsOneBoxWithTheFormDisabledAndLeavesItUsable) {
  Show();
  SetEntry("abc");
  ChooseDefaults("Buy");
  Click("Button1");
  // An assertion that ends the test, since the next line takes the first element.
  ASSERT_EQ(boxes_.size(), 1u);
  const win::Box& box = boxes_[0].box;
  EXPECT_EQ(box.title, L"Luntram");
  EXPECT_EQ(Utf8(box.text), "'abc' is not a valid floating point value.");
  EXPECT_EQ(box.flags, UINT(MB_OK | MB_ICONERROR));
  // The box belongs to the application window, not to the form, which is disabled while the box is
  // up.
  EXPECT_EQ(box.owner, Application().Handle());
  EXPECT_FALSE(boxes_[0].form_enabled);
  EXPECT_TRUE(IsWindowEnabled(Form().Handle()));
  // The cells written before the failure keep their texts; no reveal.
  EXPECT_EQ(PanelCaption(13), "abc");
  // The chosen lot reaches its cell although the entry beside it is no number, so both inputs are
  // echoed before the failure stops the command.
  EXPECT_EQ(PanelCaption(14), "0,01");
  EXPECT_EQ(ClientSize().cy, 81);
  EXPECT_FALSE(IsShown(Form().Panel(1)));
  // The next command works.
  SetEntry("1,30000");
  // Only the entry was replaced; the three list choices still stand from before the failure.
  Click("Button1");
  // Still the one box of the first command, as boxes_ keeps its records for the whole test.
  EXPECT_EQ(boxes_.size(), 1u);
  ExpectLadder(kBuyLadder);
}

// The entry keeps its valid initial text, so the failure comes from ComboBox1 alone: without a
// choice its text is empty, and the message quotes just that.
TEST_F(WindowCommandTest, NoLotChosenFailsWithTheEmptyText) {
  Show();
  Choose("ComboBox2", "Sell");
  Choose("ComboBox3", "50");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Utf8(boxes_[0].box.text), "'' is not a valid floating point value.");
  EXPECT_EQ(ClientSize().cy, 81);
}

TEST_F(WindowCommandTest, OverflowShowsItsMessage) {
  Show();
  SetEntry("1E4932");
  ChooseDefaults("Buy");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Utf8(boxes_[0].box.text), "Floating point overflow.");
}

// An entry of many screenfuls is quoted shortened in the middle, so that the
// box fits the screen; the end of the quote and the rest of the message stay.
TEST_F(WindowCommandTest, ALongEntryIsQuotedShortenedInTheBox) {
  Show();
  // The final x makes the text invalid and also marks its end, so the test can tell that the tail
  // of the quote survived. At 20,001 characters the limit below is 4,000 bytes for the whole
  // message.
  const std::string entry = std::string(20'000, '7') + "x";
  SetEntry(entry);
  ChooseDefaults("Buy");
  Click("Button1");
  ASSERT_EQ(boxes_.size(), 1u);
  const std::string text = Utf8(boxes_[0].box.text);
  EXPECT_LT(text.size(), entry.size() / 5);
  EXPECT_TRUE(text.starts_with("'777")) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with("77x' is not a valid floating point value.")) << text;
  EXPECT_NE(text.find("\u2026"), std::string::npos);
}

// A megabyte of letters mixed with control characters (a text the system's
// edit box takes in a fraction of a second): the command reads it whole,
// echoes it whole in row 1 and quotes it shortened, without holding up the
// window.
TEST_F(WindowCommandTest, AMegabyteEntryIsReadAndEchoedWhole) {
  Show();
  ChooseDefaults("Buy");
  std::mt19937 random(20);
  std::uniform_int_distribution<int> pick(0, 29);
  std::string entry(1'000'000, ' ');
  for (char& unit : entry) {
    const int chosen = pick(random);
    unit = chosen < 26 ? char('a' + chosen) : "\a\t\x1B\x01"[chosen - 26];
  }
  SetEntry(entry);
  ASSERT_EQ(Caption("Edit1"), entry);
  const auto start = std::chrono::steady_clock::now();
  Click("Button1");
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_LT(boxes_[0].box.text.size(), 2'000u);
  EXPECT_EQ(PanelCaption(13), entry);
  EXPECT_EQ(Caption("Edit1"), entry);
  // Generous: the command and its paints take some 30 ms under Wine.
  EXPECT_LT(took.count(), 2.0);
}

// Counts the reads of the entry's text while it is installed over the
// entry's window procedure.
int entry_reads = 0;
WNDPROC entry_procedure = nullptr;
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETTEXT) ++entry_reads;
  return CallWindowProcW(entry_procedure, window, message, wparam, lparam);
}

// A long text costs a copy and a conversion at each read: one per command.
TEST_F(WindowCommandTest, EachCommandReadsTheEntryOnce) {
  Show();
  ChooseDefaults("Buy");
  SetEntry("1,30000");
  const HWND entry = Control("Edit1");
  entry_reads = 0;
  entry_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProcedure)));
  Click("Button1");
  EXPECT_EQ(entry_reads, 1);
  ExpectLadder(kBuyLadder);
  SetEntry("abc");
  Click("Button1");
  EXPECT_EQ(entry_reads, 2);
  EXPECT_EQ(PanelCaption(13), "abc");
  SetWindowLongPtrW(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry_procedure));
}

// The panel's client area as a caller's device context receives it.
std::vector<std::uint32_t> Picture(HWND panel) {
  RECT client;
  GetClientRect(panel, &client);
  const HDC screen = GetDC(panel);
  const HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first,
                                    first + std::size_t(client.right) * std::size_t(client.bottom));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(panel, screen);
  return pixels;
}

class LongCaptionTest : public WindowFixture, public testing::WithParamInterface<const char*> {};

// A caption is centred and clipped, so a caption of a megabyte shows what
// one just wider than its panel shows; both show the glyphs of the text.
TEST_P(LongCaptionTest, AMegabyteCaptionShowsWhatAShortOneShows) {
  Show();
  const HWND panel = Form().Panel(13);
  const std::wstring glyph = Utf16<wchar_t>(GetParam());
  SetWindowTextW(panel, std::wstring(200, glyph[0]).c_str());
  const std::vector<std::uint32_t> short_caption = Picture(panel);
  const std::wstring caption(1'000'000, glyph[0]);
  SetWindowTextW(panel, caption.c_str());
  EXPECT_EQ(Text(panel), caption);
  const std::vector<std::uint32_t> long_caption = Picture(panel);
  SetWindowTextW(panel, L"");
  const std::vector<std::uint32_t> empty = Picture(panel);
  EXPECT_NE(short_caption, empty);
  EXPECT_TRUE(long_caption == short_caption);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, LongCaptionTest, testing::Values("W", "7"));

struct PeriodRow {
  const char* message;
  const char* text;
};

class ErrorBoxPeriodTest : public WindowFixture, public testing::WithParamInterface<PeriodRow> {};

// Hands the exception straight to ShowFailure, so the rule for the closing period is tested
// without running a command.
TEST_P(ErrorBoxPeriodTest, PeriodAfterALastCharacterAboveThePeriod) {
  Application().ShowFailure(std::make_exception_ptr(EConvertError(GetParam().message)));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Utf8(boxes_[0].box.text), GetParam().text);
  EXPECT_EQ(boxes_[0].box.title, L"Luntram");
}

// A period is added only when the last character's code is above that of the period, 0x2E. The
// slash, 0x2F, gets one, and so do digits and Cyrillic letters; the hyphen, 0x2D, the bracket, the
// exclamation mark and the space lie below and get none. A period is not doubled, and an empty
// message stays empty.
INSTANTIATE_TEST_SUITE_P(Rows, ErrorBoxPeriodTest,
                         testing::Values(PeriodRow{"done", "done."}, PeriodRow{"done.", "done."},
                                         PeriodRow{"(done)", "(done)"}, PeriodRow{"done!", "done!"},
                                         PeriodRow{"done ", "done "}, PeriodRow{"done-", "done-"},
                                         PeriodRow{"done/", "done/."},
                                         PeriodRow{"готово", "готово."}, PeriodRow{"7", "7."},
                                         PeriodRow{"", ""}));

// A thrown int has no message, so its type name stands where the exception class would and the
// second line is empty. The box has no owner to disable, which is why its flags ask for a
// task-modal box.
TEST_F(WindowCommandTest, AFailureOfAnotherKindGetsTheStartupFailureTextAndTheRunGoesOn) {
  Application().ShowFailure(std::make_exception_ptr(42));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].box.title, L"Application Error");
  EXPECT_EQ(Utf8(boxes_[0].box.text), "Exception int in module LUNTRAM.EXE at 00000000.\r\n\r\n");
  EXPECT_EQ(boxes_[0].box.flags, UINT(MB_TASKMODAL | MB_ICONERROR));
  EXPECT_EQ(boxes_[0].box.owner, nullptr);
}

// Here the box is only built and inspected, not shown. The module name is the last part of the
// given path with its letter case kept, and the exception's message follows on its own line
// without an added period.
TEST_F(WindowCommandTest, StartupFailureBox) {
  const win::Box box = win::StartupFailureBox(
      std::make_exception_ptr(EConvertError("'x' is not a valid floating point value.")),
      L"C:\\Tools\\luntram.exe");
  EXPECT_EQ(box.title, L"Application Error");
  EXPECT_EQ(Utf8(box.text),
            "Exception EConvertError in module luntram.exe at 00000000.\r\n"
            "'x' is not a valid floating point value.\r\n");
  EXPECT_EQ(box.flags, UINT(MB_TASKMODAL | MB_ICONERROR));
  EXPECT_EQ(box.owner, nullptr);
}

// A settings-change notice reads the separators again: the shipped texts
// follow, a text the user typed stays, and the next command uses the new
// separators.
class SettingsChangeTest : public WindowCommandTest, public testing::WithParamInterface<bool> {
 protected:
  // Sent to the application window, not to the form. SendMessageW returns only after the notice is
  // handled, so the callers can check the texts at once. Registering the same string again yields
  // the same message number, so this one matches the number the taskbar's own broadcast carries.
  void Notify() {
    const UINT message = GetParam() ? RegisterWindowMessageW(L"TaskbarCreated") : WM_SETTINGCHANGE;
    SendMessageW(Application().Handle(), message, 0, 0);
  }
};

TEST_P(SettingsChangeTest, SeparatorsReadAgain) {
  Show();
  Choose("ComboBox1", "0,5");
  // The loader is replaced rather than the system's settings, so the result does not depend on the
  // machine. It has no effect until a notice makes the application read the separators again.
  Application().SetSeparatorLoader([] { SetRegionalSeparators(PointFormat()); });
  Notify();
  EXPECT_EQ(Caption("Edit1"), "1.30000");
  EXPECT_EQ(ListText("ComboBox1"), "0.5");
  Choose("ComboBox1", "0.01");
  Choose("ComboBox2", "Buy");
  Choose("ComboBox3", "50");
  Click("Button1");
  EXPECT_TRUE(boxes_.empty());
  // With the point in use the command reads 1.30000 and writes 50 steps of 0.00001 above it,
  // 1.30050.
  EXPECT_EQ(PanelCaption(15), "1.30050");
  EXPECT_EQ(PanelCaption(29), "1.28");

  // A typed text is left alone even when its point no longer matches the separators, while the
  // chosen list item follows them and stays chosen: 0.01 turns into 0,01.
  SetEntry("1.25");
  Application().SetSeparatorLoader([] { SetRegionalSeparators(CommaFormat()); });
  Notify();
  EXPECT_EQ(Caption("Edit1"), "1.25");
  EXPECT_EQ(ListText("ComboBox1"), "0,01");
}

INSTANTIATE_TEST_SUITE_P(Notices, SettingsChangeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "TaskbarCreated" : "SettingChange");
                         });

struct CloseRow {
  const char* name;
  // A plain function pointer, so the lambdas in the rows must not capture anything.
  void (*close)(HWND form);
};

class CloseTest : public WindowFixture, public testing::WithParamInterface<CloseRow> {};

TEST_P(CloseTest, ClosingTheFormEndsTheLoopWithExitCodeZero) {
  Show();
  GetParam().close(Form().Handle());
  MSG message{};
  bool quit = false;
  // A bounded number of turns: if no WM_QUIT arrives the test fails at the assertion instead of
  // hanging. A turn that finds the queue empty is simply used up.
  for (int i = 0; i < 100 && !quit; ++i) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // PeekMessageW hands WM_QUIT over like any other message, where GetMessageW would signal it
      // by returning zero, so it has to be recognised here.
      if (message.message == WM_QUIT) {
        quit = true;
      } else {
        Application().ProcessMessage(message);
      }
    }
  }
  // The exit code can be read from message only if the loop stopped at WM_QUIT; otherwise it holds
  // some other message or nothing.
  ASSERT_TRUE(quit);
  EXPECT_EQ(message.wParam, 0u);
  // The form stays until the application destroys it.
  EXPECT_TRUE(IsWindow(Form().Handle()));
}

// The three ways enter at different depths: the close message itself, the system command that
// leads to it, and the key from which the system command is made. In the key's lParam, bit 29 says
// that Alt is down and the low 1 is the repeat count.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    testing::Values(CloseRow{"CloseMessage", [](HWND form) { PostMessageW(form, WM_CLOSE, 0, 0); }},
                    CloseRow{"SystemMenuClose",
                             [](HWND form) { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                    CloseRow{"AltF4",
                             [](HWND form) {
                               // Alt held: the key arrives as a system key.
                               PostMessageW(form, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29 | 1);
                             }}),
    [](const testing::TestParamInfo<CloseRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace luntram::test

// What the page's script sees of the module: plain functions over one
// input buffer and one answer buffer in the module's memory. The script
// writes its texts into the input as UTF-8 and decodes each answer with one
// TextDecoder call (page_api.js): a command's two dozen texts cross into
// JavaScript as one string instead of one conversion each.
//
// An answer is records separated by kRecordEnd, each a tag and its fields,
// every field ended by kFieldEnd; an input is fields ended by kFieldEnd.
#include <emscripten/emscripten.h>

#include <array>
#include <cassert>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "luntram/form_description.h"
#include "luntram/ladder_command.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "page_window.h"

namespace luntram::web {
namespace {

constexpr char kFieldEnd = '\x1f';
constexpr char kRecordEnd = '\x1e';
constexpr char kItemEnd = '\x1d';
// A sign and ten digits.
constexpr std::size_t kIntDigits = 11;

// The inputs in the order the page writes them: the command's order.
std::string_view InputNameAt(std::size_t index) {
  assert(index < kInputCount);
  return InputName(static_cast<Input>(index));
}

std::string_view RoleName(form::Role role) {
  switch (role) {
    case form::Role::GroupFrame:
      return "group";
    case form::Role::Edit:
      return "edit";
    case form::Role::DropDownList:
      return "list";
    case form::Role::Button:
      return "button";
    case form::Role::Panel:
      return "panel";
  }
  return "";
}

std::string_view TablePartName(form::TablePart part) {
  switch (part) {
    case form::TablePart::None:
      return "";
    case form::TablePart::ColumnHeader:
      return "column-header";
    case form::TablePart::RowHeader:
      return "row-header";
    case form::TablePart::Cell:
      return "cell";
  }
  return "";
}

// Kept in a vector: its appends are compiled here, with the module's
// optimisation.
class Answer {
 public:
  void Begin(std::string_view tag) {
    if (!text_.empty()) text_.push_back(kRecordEnd);
    Field(tag);
  }
  void Field(std::string_view field) {
    text_.insert(text_.end(), field.begin(), field.end());
    text_.push_back(kFieldEnd);
  }
  void Field(int number) {
    std::array<char, kIntDigits> digits{};
    const auto end = std::to_chars(digits.begin(), digits.end(), number).ptr;
    Field(std::string_view(digits.data(), std::size_t(end - digits.begin())));
  }
  void Clear() { text_.clear(); }
  const char* Data() const { return text_.data(); }
  std::size_t Size() const { return text_.size(); }

 private:
  std::vector<char> text_;
};

void Items(Answer& answer, const form::Control& control) {
  std::string items;
  for (const std::string& item : form::ShownItems(control, DecimalMark()))
    items.append(item) += kItemEnd;
  answer.Field(items);
}

// The input's fields, each ended by kFieldEnd.
template <std::size_t kCount>
std::array<std::string_view, kCount> Fields(std::string_view input) {
  std::array<std::string_view, kCount> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = input.find(kFieldEnd);
    assert(end != std::string_view::npos);
    field = input.substr(0, end);
    input.remove_prefix(end + 1);
  }
  assert(input.empty());
  return fields;
}

// The panels' element ids, made once: the page uses them as they come.
const std::array<std::string, kLastPanel + 1>& PanelNames() {
  static const auto names = [] {
    std::array<std::string, kLastPanel + 1> made;
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      made[std::size_t(panel)] = "Panel" + std::to_string(panel);
    return made;
  }();
  return names;
}

class Page {
 public:
  explicit Page(std::string_view module_path) : window_(module_path) {}

  // The form, its controls in the table's (creation) order, and the names
  // in Tab order.
  void Describe(Answer& answer) const {
    const auto extent = form::VisibleExtent([](const form::Control& c) { return c.visible; });
    answer.Begin("form");
    answer.Field(form::kFormName);
    answer.Field(form::kFormCaption);
    answer.Field(extent ? extent->Right() : 0);
    answer.Field(extent ? extent->Bottom() : 0);
    for (const form::Control& control : form::Controls()) {
      answer.Begin("control");
      answer.Field(control.name);
      answer.Field(RoleName(control.role));
      answer.Field(control.parent);
      answer.Field(control.bounds.left);
      answer.Field(control.bounds.top);
      answer.Field(control.bounds.width);
      answer.Field(control.bounds.height);
      answer.Field(form::ShownCaption(control, DecimalMark()));
      Items(answer, control);
      answer.Field(control.visible ? 1 : 0);
      answer.Field(form::ReaderName(control));
      answer.Field(TablePartName(form::PartOfTable(control)));
    }
    answer.Begin("tab");
    for (const form::Control* control : form::TabCycle()) answer.Field(control->name);
    answer.Begin("inputs");
    for (std::size_t index = 0; index < kInputCount; ++index) answer.Field(InputNameAt(index));
  }

  // Runs the command on the inputs' texts (Edit1, ComboBox1..3). The answer
  // holds what the page must change, panels by element id: the new captions, the
  // cells whose dimming changed, the panels shown for the first time with
  // the form's new size, and the failure.
  void Run(std::string_view input, Answer& answer) {
    const auto fields = Fields<kInputCount>(input);
    const CommandResult& result = window_.Run(fields);
    std::array<bool, kLastPanel + 1> captioned{};
    answer.Begin("captions");
    for (const int panel : result.captions) {
      if (std::exchange(captioned[std::size_t(panel)], true)) continue;
      answer.Field(PanelNames()[std::size_t(panel)]);
      answer.Field(window_.Caption(panel));
    }
    std::array<bool, kLastPanel + 1> was_stale = stale_;
    for (const auto& [panel, stale] : result.stale) stale_[std::size_t(panel)] = stale;
    answer.Begin("stale");
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) {
      if (stale_[std::size_t(panel)] == was_stale[std::size_t(panel)]) continue;
      answer.Field(PanelNames()[std::size_t(panel)]);
      answer.Field(stale_[std::size_t(panel)] ? 1 : 0);
    }
    bool grown = false;
    answer.Begin("shown");
    for (const int panel : result.shown) {
      if (std::exchange(shown_[std::size_t(panel)], true)) continue;
      answer.Field(PanelNames()[std::size_t(panel)]);
      grown = true;
    }
    if (grown) {
      const auto extent = form::VisibleExtent([this](const form::Control& control) {
        return control.visible || IsShownPanel(control);
      });
      answer.Begin("size");
      answer.Field(extent ? extent->Right() : 0);
      answer.Field(extent ? extent->Bottom() : 0);
    }
    if (result.failure) {
      answer.Begin("failure");
      answer.Field(result.failure->title);
      answer.Field(result.failure->text);
    }
  }

  void TableText(Answer& answer) const { answer.Field(window_.TableText()); }

  // Re-reads the separators. The input holds, for Edit1 and ComboBox1..3,
  // its text and "1" when the user edited it. For each input with shipped
  // numbers: its new text when it follows the change, and its items.
  void ReloadSeparators(std::string_view input, Answer& answer) {
    if (!window_.ReloadSeparators()) return;
    const auto fields = Fields<2 * kInputCount>(input);
    for (std::size_t index = 0; index < kInputCount; ++index) {
      const form::Control* control = form::FindControl(InputNameAt(index));
      assert(control != nullptr);
      if (!control->shipped_numbers) continue;
      const bool edited = fields[2 * index + 1] == "1";
      const auto text = window_.Relocalized(*control, fields[2 * index], edited);
      answer.Begin(text ? "text" : "items");
      answer.Field(control->name);
      Items(answer, *control);
      if (text) answer.Field(*text);
    }
  }

 private:
  bool IsShownPanel(const form::Control& control) const {
    if (control.role != form::Role::Panel) return false;
    const int panel = std::stoi(std::string(control.name.substr(std::string_view("Panel").size())));
    return shown_[std::size_t(panel)];
  }

  PageWindow window_;
  std::array<bool, kLastPanel + 1> shown_{};
  std::array<bool, kLastPanel + 1> stale_{};
};

std::string g_input;
Answer g_answer;
std::optional<Page> g_page;

const char* Finish() { return g_answer.Data(); }

}  // namespace
}  // namespace luntram::web

extern "C" {

// Room for `size` bytes of input, which the next call reads.
EMSCRIPTEN_KEEPALIVE char* luntram_input(std::size_t size) {
  luntram::web::g_input.resize(size);
  return luntram::web::g_input.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t luntram_answer_size() { return luntram::web::g_answer.Size(); }

// The input: the module's path, the program file of the page.
EMSCRIPTEN_KEEPALIVE const char* luntram_start() {
  using namespace luntram::web;
  g_page.emplace(g_input);
  g_answer.Clear();
  g_page->Describe(g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_run() {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->Run(g_input, g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_table_text() {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->TableText(g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_reload_separators() {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->ReloadSeparators(g_input, g_answer);
  return Finish();
}

}  // extern "C"

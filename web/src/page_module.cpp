// What the page's script sees of the module: plain functions over one
// input buffer and one answer buffer in the module's memory. The script
// writes its texts into the input as UTF-8 and decodes each answer with one
// TextDecoder call (page_api.js): a command's two dozen texts cross into
// JavaScript as one string instead of one conversion each.
//
// An answer is records separated by kRecordEnd, each a tag and its fields,
// every field ended by kFieldEnd; the command's answer is fields alone. An
// input is fields ended by kFieldEnd. A field that lists panels holds a
// character for each, its key: kKeyBase plus the panel's index in the form
// table, which the page's script keeps from the start.
#include <emscripten/emscripten.h>

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "luntram/announcements.h"
#include "luntram/form_description.h"
#include "luntram/ladder_command.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/search_text.h"
#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "luntram/utf.h"
#include "page_window.h"

namespace luntram::web {
namespace {

constexpr char kFieldEnd = '\x1f';
constexpr char kRecordEnd = '\x1e';
constexpr char kItemEnd = '\x1d';
// The keys of the 45 controls run from '@' to 'l'.
constexpr char kKeyBase = '@';
static_assert(kKeyBase + form::kControlCount <= 0x7F);
// A sign and ten digits.
constexpr std::size_t kIntDigits = 11;

// The inputs in the order the page writes them: the command's order.
std::string_view InputNameAt(std::size_t index) {
  assert(index < kInputCount);
  return InputName(kInputs[index]);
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

// Each panel's key: kKeyBase plus its index in the form table.
const std::array<char, kLastPanel + 1>& PanelKeys() {
  static const auto keys = [] {
    std::array<char, kLastPanel + 1> made{};
    const auto controls = form::Controls();
    for (std::size_t index = 0; index < controls.size(); ++index)
      if (controls[index].role == form::Role::Panel)
        made[std::size_t(PanelNumber(controls[index]))] = static_cast<char>(kKeyBase + index);
    return made;
  }();
  return keys;
}

// A panel's control in the form table.
const form::Control& PanelControl(int panel) {
  return form::Controls()[std::size_t(PanelKeys()[std::size_t(panel)] - kKeyBase)];
}

// The panels of the set in ascending order.
template <class Visit>
void ForEach(const PanelSet& panels, Visit&& visit) {
  static_assert(kLastPanel < 64);
  for (std::uint64_t rest = panels.to_ullong(); rest != 0; rest &= rest - 1)
    visit(std::countr_zero(rest));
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
  // A field written a character at a time, ended by EndField.
  void Append(char c) { text_.push_back(c); }
  void EndField() { text_.push_back(kFieldEnd); }
  // The panels' keys as one field.
  void Keys(const PanelSet& panels) {
    ForEach(panels, [this](int panel) { Append(PanelKeys()[std::size_t(panel)]); });
    EndField();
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

// Whether the command wrote the ladder: every level's three cells, as a
// command with a direction does (one without writes none).
bool WroteLadder(const PanelSet& captioned) {
  for (int row = 1; row < form::kTableRows; ++row)
    for (std::size_t column = 1; column < form::kTableColumns; ++column)
      if (!captioned.test(std::size_t(form::TablePanel(row, column)))) return false;
  return true;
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

class Page {
 public:
  explicit Page(std::string_view module_path) : window_(module_path) {}

  // The form, its controls in the table's (creation) order, the result
  // table's rows (each its panels' names, column by column), the names in
  // Tab order, the inputs, and what a reader is told of a copy and of a
  // stale cell.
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
    for (int row = 0; row < form::kTableRows; ++row) {
      answer.Begin("row");
      for (std::size_t column = 0; column < form::kTableColumns; ++column)
        answer.Field(PanelControl(form::TablePanel(row, column)).name);
    }
    answer.Begin("tab");
    for (const form::Control* control : form::TabCycle()) answer.Field(control->name);
    answer.Begin("inputs");
    for (std::size_t index = 0; index < kInputCount; ++index) answer.Field(InputNameAt(index));
    answer.Begin("reader");
    answer.Field(form::kTableCopiedAnnouncement);
    answer.Field(form::kStaleCellWord);
  }

  // Runs the command on the inputs' texts (Edit1, ComboBox1..3). The answer
  // holds what the page must change: the panels given a caption and their
  // captions, the cells whose dimming changed and how, the panels shown for
  // the first time, the form's new size (empty fields when it keeps its
  // size), what a reader is told of the result (empty after a failure,
  // which the box tells), and the failure's title and text when the
  // command failed.
  void Run(std::string_view input, Answer& answer) {
    const CommandResult& result = window_.Run(Fields<kInputCount>(input));
    answer.Keys(result.captioned);
    ForEach(result.captioned, [&](int panel) { answer.Field(window_.Caption(panel)); });
    answer.Keys(result.restyled);
    ForEach(result.restyled, [&](int panel) { answer.Append(window_.IsStale(panel) ? '1' : '0'); });
    answer.EndField();
    answer.Keys(result.revealed);
    if (result.revealed.any()) {
      const auto extent = form::VisibleExtent([this](const form::Control& control) {
        return control.visible || IsShownPanel(control);
      });
      answer.Field(extent ? extent->Right() : 0);
      answer.Field(extent ? extent->Bottom() : 0);
    } else {
      answer.Field("");
      answer.Field("");
    }
    answer.Field(result.failure ? std::string()
                                : form::CommandAnnouncement(WroteLadder(result.captioned)));
    if (result.failure) {
      answer.Field(result.failure->title);
      answer.Field(result.failure->text);
    }
  }

  void TableText(Answer& answer) const { answer.Field(window_.TableText()); }

  // A character typed into a closed list. The input holds the list's name,
  // the key's text and the page clock's milliseconds; the answer, the place
  // of the item it chooses, or an empty field when the list keeps its choice.
  void Search(std::string_view input, Answer& answer) {
    const auto fields = Fields<3>(input);
    const form::Control* list = form::FindControl(fields[0]);
    assert(list != nullptr && list->role == form::Role::DropDownList);
    std::int64_t now = 0;
    [[maybe_unused]] const auto [end, error] =
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), now);
    assert(error == std::errc() && end == fields[2].data() + fields[2].size());
    const std::u16string& text =
        searches_[list->name].Type(Utf16<char16_t>(fields[1]), std::chrono::milliseconds(now));
    const auto chosen = form::FirstItemBeginningWith(form::ShownItems(*list, DecimalMark()), text);
    if (chosen) {
      answer.Field(static_cast<int>(*chosen));
    } else {
      answer.Field("");
    }
  }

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
    return control.role == form::Role::Panel && window_.IsShown(PanelNumber(control));
  }

  PageWindow window_;
  // Each list's own search text, as each window list keeps one.
  std::map<std::string_view, form::SearchText> searches_;
};

// The input buffer, its room kept from call to call (a vector: see Answer).
std::vector<char> g_input;
Answer g_answer;
std::optional<Page> g_page;

// The first `size` bytes of the input buffer, which the script wrote.
std::string_view Input(std::size_t size) {
  assert(size <= g_input.size());
  return {g_input.data(), size};
}

const char* Finish() { return g_answer.Data(); }

}  // namespace
}  // namespace luntram::web

extern "C" {

// Room for `room` bytes of input; the next call is told how many it reads.
EMSCRIPTEN_KEEPALIVE char* luntram_input(std::size_t room) {
  luntram::web::g_input.resize(room);
  return luntram::web::g_input.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t luntram_answer_size() { return luntram::web::g_answer.Size(); }

// The input: the module's path, the program file of the page.
EMSCRIPTEN_KEEPALIVE const char* luntram_start(std::size_t input_size) {
  using namespace luntram::web;
  g_page.emplace(Input(input_size));
  g_answer.Clear();
  g_page->Describe(g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_run(std::size_t input_size) {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->Run(Input(input_size), g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_table_text() {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->TableText(g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_search(std::size_t input_size) {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->Search(Input(input_size), g_answer);
  return Finish();
}

EMSCRIPTEN_KEEPALIVE const char* luntram_reload_separators(std::size_t input_size) {
  using namespace luntram::web;
  assert(g_page);
  g_answer.Clear();
  g_page->ReloadSeparators(Input(input_size), g_answer);
  return Finish();
}

}  // extern "C"

/*
 * Runs the ladder command for the page and records which panels each run touched. Run lends the
 * input texts to the command, which works through the TableWindow overrides; these update
 * captions_ and shown_ and mark the panels in result_. Captions and shown panels carry over
 * between runs, while result_ starts empty each time. An exception from the command becomes a
 * failure box in the result.
 */
#include "page_window.h"

#include <cassert>
#include <cwctype>
#include <exception>
#include <new>

#include "luntram/application_text.h"
#include "luntram/box_text.h"
#include "luntram/errors.h"
#include "luntram/result_table.h"
#include "luntram/shipped_numbers.h"
#include "luntram/utf.h"

namespace luntram::web {
namespace {

constexpr char32_t kPathSeparator = U'/';

}  // namespace

namespace detail {

std::u32string CodePoints(std::string_view utf8) {
  std::u32string code_points;
  while (!utf8.empty()) {
    // The loop ends only if the decoded length is nonzero for every nonempty input.
    const DecodedChar decoded = DecodeUtf8(utf8);
    code_points.push_back(decoded.code);
    utf8.remove_prefix(decoded.length);
  }
  return code_points;
}

std::string Utf8(std::u32string_view code_points) {
  std::string text;
  for (const char32_t c : code_points) AppendUtf8(c, text);
  return text;
}

}  // namespace detail

namespace {

char32_t LowerCase(char32_t c) {
  return static_cast<char32_t>(std::towlower(static_cast<std::wint_t>(c)));
}

std::string ModuleName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // "a/b.wasm" gives "b.wasm"; a path without a slash is kept whole, and one ending in a slash
  // gives an empty name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Separator LoadedDecimal() noexcept {
  LoadRegionalSeparators();
  return DecimalMark();
}

// The failure as the desktop describes it, but with a name of our own for
// an object that is no Exception: the C++ type name would take the
// demangler, a third of the module, for a failure that only running out of
// memory can bring to the page.
FailureDescription DescribePageFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), true};
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so its handler must stand before that one.
    return {"std::bad_alloc", {}, false};
  } catch (const std::exception&) {
    return {"std::exception", {}, false};
  } catch (...) {
    return {"unknown", {}, false};
  }
}

// With NDEBUG the asserts vanish and nothing calls this, hence the attribute.
[[maybe_unused]] bool IsTablePanel(int panel) {
  return panel >= kFirstPanel && panel <= kLastPanel;
}

}  // namespace

int PanelNumber(const form::Control& panel) {
  assert(panel.role == form::Role::Panel);
  // For "Panel7" the five letters are cut and "7" is parsed; std::stoi throws if no digits follow.
  const int number = std::stoi(std::string(panel.name.substr(std::string_view("Panel").size())));
  assert(IsTablePanel(number));
  return number;
}

// Members initialize in declaration order, so decimal_ must stay declared before
// previous_decimal_, which copies it.
PageWindow::PageWindow(std::string_view module_path)
    : module_name_(ModuleName(module_path)),
      title_(detail::Utf8(
          luntram::ApplicationTitle(detail::CodePoints(module_path), kPathSeparator, &LowerCase))),
      decimal_(LoadedDecimal()),
      previous_decimal_(decimal_) {
  for (const form::Control& control : form::Controls()) {
    if (control.role != form::Role::Panel) continue;
    const int panel = PanelNumber(control);
    captions_[std::size_t(panel)].assign(control.caption.begin(), control.caption.end());
  }
}

const CommandResult& PageWindow::Run(std::array<std::string_view, kInputCount> inputs) {
  result_ = {};
  inputs_ = inputs;
  try {
    stale_cells_.RunCommand(*this);
  } catch (...) {
    // Panels changed before the exception stay marked in result_ beside the failure.
    form::FailureBox box = form::RunningFailureBox(DescribePageFailure(std::current_exception()),
                                                   title_, module_name_);
    box.text = form::BoxDisplayText(box.text);
    result_.failure = std::move(box);
  }
  // The views are dropped after a failure too, since the caller's texts need not outlive the call.
  inputs_ = {};
  return result_;
}

std::string_view PageWindow::Caption(int panel) const {
  assert(IsTablePanel(panel));
  const std::vector<char>& caption = captions_[std::size_t(panel)];
  // The view points into the stored caption, so the next SetCaption for this panel can invalidate
  // it.
  return {caption.data(), caption.size()};
}

bool PageWindow::IsShown(int panel) const {
  assert(IsTablePanel(panel));
  return shown_.test(std::size_t(panel));
}

std::string PageWindow::TableText() const {
  return form::TableText([this](int panel) -> std::string_view { return Caption(panel); });
}

bool PageWindow::ReloadSeparators() {
  LoadRegionalSeparators();
  // The old mark must be saved before it is overwritten. After '.' becomes ',' this returns true;
  // a second reload with no change sets both to ',' and returns false, so Relocalized has to be
  // called before reloading again.
  previous_decimal_ = decimal_;
  decimal_ = DecimalMark();
  return previous_decimal_ != decimal_;
}

std::optional<std::string> PageWindow::Relocalized(const form::Control& control,
                                                   std::string_view shown, bool edited) const {
  return form::RelocalizedCaption(control, shown, edited, previous_decimal_, decimal_);
}

std::string_view PageWindow::ReadText(Input input) {
  assert(InputIndex(input) < kInputCount);
  return inputs_[InputIndex(input)];
}

void PageWindow::SetCaption(int panel, std::string_view text) {
  assert(IsTablePanel(panel));
  captions_[std::size_t(panel)].assign(text.begin(), text.end());
  result_.captioned.set(std::size_t(panel));
}

void PageWindow::ShowPanel(int panel) {
  assert(IsTablePanel(panel));
  // Bits in shown_ are never cleared, so a panel counts as revealed in one run at most.
  if (shown_.test(std::size_t(panel))) return;
  shown_.set(std::size_t(panel));
  result_.revealed.set(std::size_t(panel));
}

// Called once per command and cell, when its state changed.
void PageWindow::SetStale(int panel, bool) {
  assert(IsTablePanel(panel));
  result_.restyled.set(std::size_t(panel));
}

}  // namespace luntram::web

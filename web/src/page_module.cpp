// What the page's script sees of the module: the form as a table to build
// its elements from, and one window object that runs the command, copies the
// table and follows the user's separators.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "page_window.h"

namespace luntram::web {
namespace {

using emscripten::val;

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

// Embind hands a std::string to JavaScript as UTF-8.
val Text(std::string_view utf8) { return val(std::string(utf8)); }

val Items(const form::Control& control) {
  val items = val::array();
  for (const std::string& item : form::ShownItems(control, DecimalMark()))
    items.call<void>("push", Text(item));
  return items;
}

val ControlObject(const form::Control& control) {
  val object = val::object();
  object.set("name", Text(control.name));
  object.set("role", Text(RoleName(control.role)));
  object.set("parent", Text(control.parent));
  object.set("left", control.bounds.left);
  object.set("top", control.bounds.top);
  object.set("width", control.bounds.width);
  object.set("height", control.bounds.height);
  object.set("caption", Text(form::ShownCaption(control, DecimalMark())));
  object.set("items", Items(control));
  object.set("visible", control.visible);
  object.set("shippedNumbers", control.shipped_numbers);
  object.set("readerName", Text(form::ReaderName(control)));
  object.set("tablePart", Text(TablePartName(form::PartOfTable(control))));
  return object;
}

// The form and its controls in the table's (creation) order, the names in
// Tab order, and the size with only the controls visible at start shown.
val Form() {
  val controls = val::array();
  for (const form::Control& control : form::Controls())
    controls.call<void>("push", ControlObject(control));
  val tab_cycle = val::array();
  for (const form::Control* control : form::TabCycle())
    tab_cycle.call<void>("push", Text(control->name));
  const auto extent = form::VisibleExtent([](const form::Control& c) { return c.visible; });
  val object = val::object();
  object.set("name", Text(form::kFormName));
  object.set("caption", Text(form::kFormCaption));
  object.set("width", form::kClientWidth);
  object.set("height", form::kClientHeight);
  object.set("startWidth", extent ? extent->Right() : 0);
  object.set("startHeight", extent ? extent->Bottom() : 0);
  object.set("fontPixels", -form::kFontHeight);
  object.set("textHeight", form::kTextHeight);
  object.set("controls", controls);
  object.set("tabCycle", tab_cycle);
  return object;
}

// The form's client size with the given panels shown as well as the controls
// visible at start.
val ExtentWith(val shown) {
  const auto is_shown = [&shown](const form::Control& control) {
    return control.visible || shown.call<bool>("has", Text(control.name));
  };
  const auto extent = form::VisibleExtent(is_shown);
  val size = val::object();
  size.set("width", extent ? extent->Right() : 0);
  size.set("height", extent ? extent->Bottom() : 0);
  return size;
}

std::string PanelName(int panel) { return "Panel" + std::to_string(panel); }

class Page {
 public:
  explicit Page(const std::string& module_path) : window_(module_path) {}

  val Title() const { return Text(window_.ApplicationTitle()); }

  // Runs the command on the inputs' texts; returns what to paint.
  val Run(const std::string& edit, const std::string& lot, const std::string& direction,
          const std::string& profit) {
    const CommandResult result = window_.Run({edit, lot, direction, profit});
    val captions = val::array();
    for (const auto& [panel, text] : result.captions) {
      val change = val::array();
      change.call<void>("push", Text(PanelName(panel)));
      change.call<void>("push", Text(text));
      captions.call<void>("push", change);
    }
    val shown = val::array();
    for (const int panel : result.shown) shown.call<void>("push", Text(PanelName(panel)));
    val stale = val::array();
    for (const auto& [panel, is_stale] : result.stale) {
      val change = val::array();
      change.call<void>("push", Text(PanelName(panel)));
      change.call<void>("push", is_stale);
      stale.call<void>("push", change);
    }
    val object = val::object();
    object.set("captions", captions);
    object.set("shown", shown);
    object.set("stale", stale);
    if (result.failure) {
      val box = val::object();
      box.set("title", Text(result.failure->title));
      box.set("text", Text(result.failure->text));
      object.set("failure", box);
    } else {
      object.set("failure", val::null());
    }
    return object;
  }

  val TableText() const { return Text(window_.TableText()); }

  // Re-reads the separators; for each input with shipped numbers whose text
  // follows the change, its new text and, for a list, its items.
  val ReloadSeparators(val inputs) {
    val changes = val::array();
    if (!window_.ReloadSeparators()) return changes;
    for (const form::Control& control : form::Controls()) {
      if (!control.shipped_numbers) continue;
      val input = inputs[Text(control.name)];
      if (input.isUndefined()) continue;
      const auto shown = input["text"].as<std::string>();
      const bool edited = input["edited"].as<bool>();
      val change = val::object();
      change.set("name", Text(control.name));
      if (const auto text = window_.Relocalized(control, shown, edited))
        change.set("text", Text(*text));
      change.set("items", Items(control));
      changes.call<void>("push", change);
    }
    return changes;
  }

 private:
  PageWindow window_;
};

}  // namespace
}  // namespace luntram::web

EMSCRIPTEN_BINDINGS(luntram_page) {
  using namespace luntram::web;
  emscripten::function("form", &Form);
  emscripten::function("extentWith", &ExtentWith);
  emscripten::class_<Page>("Page")
      .constructor<const std::string&>()
      .function("title", &Page::Title)
      .function("run", &Page::Run)
      .function("tableText", &Page::TableText)
      .function("reloadSeparators", &Page::ReloadSeparators);
}

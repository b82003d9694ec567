/*
 * Converts shipped number texts to the user's decimal separator and passes other texts through
 * unchanged. Conversion starts from the shipped text in the control table each time, never from
 * what is shown, so repeated changes of separator do not build on each other.
 */
#include "luntram/shipped_numbers.h"

#include <cassert>

#include "luntram/shipped_text.h"

namespace luntram::form {
namespace {

std::string Shown(const Control& control, std::string_view text, Separator decimal) {
  return control.shipped_numbers ? LocalizeShippedNumber(text, decimal) : std::string(text);
}

constexpr std::string_view kEntryBox = "Edit1";

}  // namespace

std::string_view ShippedEntry() {
  const Control* entry = FindControl(kEntryBox);
  assert(entry != nullptr && entry->shipped_numbers);
  return entry->caption;
}

std::string ShownCaption(const Control& control, Separator decimal) {
  return Shown(control, control.caption, decimal);
}

std::vector<std::string> ShownItems(const Control& control, Separator decimal) {
  std::vector<std::string> items;
  items.reserve(control.items.size());
  for (std::string_view item : control.items) items.push_back(Shown(control, item, decimal));
  return items;
}

std::optional<std::string> RelocalizedCaption(const Control& control, std::string_view shown,
                                              bool edited, Separator previous, Separator current) {
  if (!control.shipped_numbers || edited || previous == current) return std::nullopt;
  // An unedited text may still differ from the shipped one if something else set it; it is
  // replaced only when it matches the shipped caption as shown with the previous separator.
  if (shown != ShownCaption(control, previous)) return std::nullopt;
  return ShownCaption(control, current);
}

}  // namespace luntram::form

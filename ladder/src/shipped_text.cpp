#include "luntram/shipped_text.h"

#include <cassert>

namespace luntram {

std::string LocalizeShippedNumber(std::string_view shipped, Separator decimal) {
  const std::size_t comma = shipped.find(',');
  // A shipped number has one decimal comma at the most.
  assert(comma == std::string_view::npos || shipped.find(',', comma + 1) == std::string_view::npos);
  if (comma == std::string_view::npos || decimal.Empty()) return std::string(shipped);
  std::string text;
  text.reserve(shipped.size() + decimal.View().size());
  text.append(shipped.substr(0, comma)).append(decimal.View()).append(shipped.substr(comma + 1));
  return text;
}

}  // namespace luntram

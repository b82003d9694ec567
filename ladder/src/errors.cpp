#include "luntram/errors.h"

namespace luntram {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  constexpr unsigned char kPeriod = '.';
  if (!text.empty() && static_cast<unsigned char>(text.back()) > kPeriod) text += '.';
  return text;
}

}  // namespace luntram

#include "luntram/errors.h"

namespace luntram {

std::string ErrorBoxText(std::string_view message) {
  constexpr unsigned char kPeriod = '.';
  const bool period = !message.empty() && static_cast<unsigned char>(message.back()) > kPeriod;
  // One allocation of the final size: a message may quote a text of any length.
  std::string text;
  text.reserve(message.size() + (period ? 1 : 0));
  text.append(message);
  if (period) text += '.';
  return text;
}

}  // namespace luntram

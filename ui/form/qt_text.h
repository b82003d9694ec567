// The form's texts (UTF-8, from the control table and the core) as Qt's.
#pragma once

#include <QString>
#include <string_view>

namespace luntram::ui {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace luntram::ui

// UTF-8 (the core's texts) and UTF-16 (the Windows API's) into each other.
#pragma once

#include <string>
#include <string_view>

namespace luntram::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);
// Into `out`, reusing its capacity.
void Utf8Into(std::wstring_view utf16, std::string& out);

}  // namespace luntram::win

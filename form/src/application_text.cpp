/*
 * Builds the window title from the program's path and the text that reports an exception.
 * DescribeFailure reduces an exception to a FailureDescription, which the shorter
 * StartupFailureText overload passes to the longer one for layout. The functions share no state.
 */
#include "luntram/application_text.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "luntram/errors.h"
#include "luntram/ladder_command.h"

namespace luntram {

namespace {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it. When demangling
  // fails, the mangled name is returned instead.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::u32string ApplicationTitle(std::u32string_view program_path, char32_t separator,
                                LowerCase lower) {
  std::u32string_view name = program_path;
  if (const std::size_t last = name.rfind(separator); last != std::u32string_view::npos)
    name.remove_prefix(last + 1);
  // The first dot ends the name, not the last: with separator '/', "/opt/Tool.v2.bin" gives
  // "Tool".
  if (const std::size_t dot = name.find(U'.'); dot != std::u32string_view::npos)
    name = name.substr(0, dot);
  std::u32string title(name.substr(0, kMaxTitleLength));
  // Starts at 1 so that the first character keeps its case; an empty title skips the loop.
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = lower(title[i]);
  return title;
}

FailureDescription DescribeFailure(std::exception_ptr failure) {
  try {
    // `failure` must hold an exception, since rethrowing a null pointer is undefined.
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), true};
  } catch (...) {
    // The type is known only while the exception is being handled, and is null for an exception
    // foreign to C++.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type != nullptr ? DemangledName(*type) : std::string("unknown"), {}, false};
  }
}

std::string StartupFailureText(std::string_view class_name, std::string_view module_name,
                               std::uint32_t address, std::string_view message) {
  constexpr std::size_t kAddressDigits = 8;
  char address_text[kAddressDigits + 1];
  // Zero-padded to eight digits: 0x1A2B prints as "0001A2B" with one more leading zero,
  // "00001A2B".
  std::snprintf(address_text, sizeof address_text, "%08X", static_cast<unsigned>(address));
  std::string text = "Exception ";
  text.append(class_name).append(" in module ").append(module_name);
  text.append(" at ").append(address_text).append(".\r\n").append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  text += "\r\n";
  return text;
}

std::string StartupFailureText(const FailureDescription& failure, std::string_view module_name) {
  return StartupFailureText(failure.class_name, module_name, kUnknownFailureAddress,
                            failure.message);
}

}  // namespace luntram

// The application's texts that need no window: the application title and what
// the boxes say about a failure object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace luntram {

// The longest application title, in characters (Unicode code points).
inline constexpr std::size_t kMaxTitleLength = 255;

// A character in lower case by the system's mapping.
using LowerCase = char32_t (*)(char32_t);

// The title from the program file's path: the name after the last
// `separator`, cut at its first dot, every character after the first in
// lower case by `lower`; at most kMaxTitleLength characters.
std::u32string ApplicationTitle(std::u32string_view program_path, char32_t separator,
                                LowerCase lower);

struct FailureDescription {
  std::string class_name;
  // Empty for an object not derived from Exception.
  std::string message;
  bool is_exception = false;
};

// Class name and message of a failure object: ClassName() and Message() for
// an Exception, the C++ type name and no message for any other object.
FailureDescription DescribeFailure(std::exception_ptr failure);

// C++ exceptions carry no address of the throwing instruction, so the
// start-up failure text shows this one.
inline constexpr std::uint32_t kUnknownFailureAddress = 0;

inline constexpr std::string_view kStartupFailureTitle = "Application Error";

// "Exception <class> in module <module> at <8 hex digits>.\r\n<message>[.]\r\n";
// the period follows a non-empty message unless it already ends in one.
std::string StartupFailureText(std::string_view class_name, std::string_view module_name,
                               std::uint32_t address, std::string_view message);
std::string StartupFailureText(const FailureDescription& failure, std::string_view module_name);

// What a screen reader is told without the user moving: after a command that
// wrote the whole ladder, and after the table went to the clipboard.
inline constexpr std::string_view kReaderCommandDoneText = "Рассчитано: 8 уровней";
inline constexpr std::string_view kReaderTableCopiedText = "Таблица скопирована";
// What a reader hears with a cell that still shows an earlier command's text.
inline constexpr std::string_view kReaderStaleCellText = "устарело";

}  // namespace luntram

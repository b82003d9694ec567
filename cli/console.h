// What luntram-ladder needs of its platform's console: the arguments and the
// standard streams in UTF-8. One implementation per platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace luntram::cli {

// Once, before anything is written.
void PrepareStandardStreams() noexcept;

// The arguments after the program name, in UTF-8. `argv` is what main
// received; a platform whose command line is not UTF-8 reads its own.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

enum class StandardStream { Output, Error };

// Writes every byte of the UTF-8 `text`; false with errno set when not
// every byte could be written.
bool WriteAll(StandardStream stream, std::string_view text);

}  // namespace luntram::cli

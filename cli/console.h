// What luntram-ladder needs of its platform's console: the arguments and the
// standard streams in UTF-8. One implementation per platform.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace luntram::cli {

// Once, before anything is opened or written. A standard descriptor that
// was closed stays unusable (its read or write fails as before) but is held,
// so that nothing the program opens takes its number.
void PrepareStandardStreams() noexcept;

// The arguments after the program name, in UTF-8. `argv` is what main
// received; a platform whose command line is not UTF-8 reads its own.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

enum class StandardStream { Output, Error };

// Writes every byte of the UTF-8 `text`; false with errno set when not
// every byte could be written.
bool WriteAll(StandardStream stream, std::string_view text);

// Whether a person is watching the stream (a terminal or console).
bool IsTerminal(StandardStream stream) noexcept;

// From here on an interrupt, hang-up or termination request (SIGINT, SIGHUP
// and SIGTERM; Ctrl+C and Ctrl+Break on a Windows console) no longer ends
// the program at once: StopSignal() tells that one came, and ReadInput stops
// waiting.
void CatchStopSignals() noexcept;

// The number of the signal that asked the program to stop (SIGBREAK for
// Ctrl+Break), 0 while none did.
int StopSignal() noexcept;

// Whether ReadInput would return without waiting for input to come.
bool InputReady() noexcept;

// For --help: where the separators come from when no option sets them, as
// lines that end in a newline and lead into the list of separator options.
std::string_view DefaultSeparatorsText() noexcept;

// Reads up to `size` bytes of standard input as they are: the count, 0 at
// its end, or -1 with errno set; -1 with EINTR once StopSignal() is set.
long ReadInput(char* buffer, std::size_t size) noexcept;

}  // namespace luntram::cli

// The regional decimal and thousand separators, process-wide.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "luntram/bit_cast.h"

namespace luntram {

// One Unicode character in UTF-8 (1 to 4 bytes), or empty.
class Separator {
 public:
  constexpr Separator() = default;

  // The separator for `text` when it is empty or exactly one well-formed
  // UTF-8 character; nothing otherwise.
  static std::optional<Separator> FromUtf8(std::string_view text) noexcept;
  // The same for UTF-16, as Windows returns locale entries: empty, one code
  // unit outside the surrogates, or one well-formed surrogate pair.
  static std::optional<Separator> FromUtf16(std::u16string_view text) noexcept;

  constexpr std::string_view View() const noexcept { return {bytes_.data(), size_}; }
  constexpr bool Empty() const noexcept { return size_ == 0; }
  constexpr std::size_t Size() const noexcept { return size_; }
  // The bytes as one word, the first in the lowest byte on a little-endian
  // machine; the bytes past the character are zero.
  constexpr std::uint32_t Word() const noexcept { return detail::BitCast<std::uint32_t>(bytes_); }
  friend constexpr bool operator==(const Separator&, const Separator&) = default;

 private:
  std::array<char, 4> bytes_{};
  std::uint8_t size_ = 0;
};

// The pair that one parse or format call uses throughout.
struct NumberFormat {
  Separator decimal;
  Separator thousand;
  friend constexpr bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// "." and ",": what stands when the locale cannot give a separator.
NumberFormat DefaultNumberFormat() noexcept;

// The operating system's side of the separators, one implementation per
// platform. POSIX: the locale for numbers as the environment names it
// (LC_ALL, then LC_NUMERIC, then LANG), read without touching the process's
// C locale. Windows: the user's default locale. A locale that cannot be
// loaded gives DefaultNumberFormat(); so does, per separator, an entry longer
// than one character.
NumberFormat ReadLocaleNumberFormat() noexcept;
// The same for a named locale: "ru_RU.UTF-8", "C", ... on POSIX; "ru-RU",
// "en-US", ... on Windows.
NumberFormat ReadLocaleNumberFormat(const char* locale_name) noexcept;

// Where LoadRegionalSeparators reads the pair. The platform's locale unless
// a test installs another source to see a settings change that the running
// process could not observe otherwise; nullptr puts the platform's back.
using NumberFormatSource = NumberFormat (*)() noexcept;
void SetNumberFormatSource(NumberFormatSource source) noexcept;

// Re-reads both separators from the source (the platform's locale).
void LoadRegionalSeparators() noexcept;
// Installs a pair chosen by the caller (command-line overrides, tests).
void SetRegionalSeparators(NumberFormat format) noexcept;

Separator DecimalMark() noexcept;
Separator ThousandMark() noexcept;
namespace detail {
// The pair in force, changed only by the two functions above.
extern NumberFormat g_number_format;
}  // namespace detail

// Both separators at once, as every parse and format call takes them: the
// pair in force itself, which a formatting call reads where it lies.
inline const NumberFormat& CurrentNumberFormat() noexcept { return detail::g_number_format; }

}  // namespace luntram

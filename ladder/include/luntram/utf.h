// The one conversion between UTF-8, the texts of the core and of every
// front end, and UTF-16, the texts of the Windows API. Well-formed text goes
// through unchanged, NUL included. Ill-formed text never stops a conversion
// and never passes through: each ill-formed piece becomes one U+FFFD, so
// that a converted text holds neither stray bytes nor unpaired surrogates.
#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace luntram {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::size_t kMaxUtf8Length = 4;

// One character at the start of a text.
struct DecodedChar {
  char32_t code;       // kReplacementCharacter for an ill-formed piece
  std::size_t length;  // code units taken, at least 1
  bool well_formed;
};

// The character at the start of a non-empty `text`. An ill-formed sequence
// takes its maximal well-formed prefix (at least one byte), so that each one
// stands for one replacement character.
DecodedChar DecodeUtf8(std::string_view text) noexcept;

// `code` (a Unicode scalar value) into `out`, which has room for
// kMaxUtf8Length bytes; the number of bytes written.
std::size_t EncodeUtf8(char32_t code, char* out) noexcept;
void AppendUtf8(char32_t code, std::string& out);

// A UTF-16 code unit: char16_t, or wchar_t where it has 16 bits (Windows).
template <typename Unit>
concept Utf16Unit = std::is_same_v<Unit, char16_t> ||
    (std::is_same_v<Unit, wchar_t> && sizeof(wchar_t) == 2);

namespace detail {

inline constexpr char32_t kFirstHighSurrogate = 0xD800;
inline constexpr char32_t kFirstLowSurrogate = 0xDC00;
inline constexpr char32_t kLastLowSurrogate = 0xDFFF;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr int kSurrogateBits = 10;
inline constexpr char32_t kSurrogateMask = 0x3FF;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr bool IsHighSurrogate(char32_t unit) noexcept {
  return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate;
}
constexpr bool IsLowSurrogate(char32_t unit) noexcept {
  return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate;
}
constexpr bool IsScalarValue(char32_t code) noexcept {
  return code <= kLastCodePoint && !IsHighSurrogate(code) && !IsLowSurrogate(code);
}

}  // namespace detail

// The character at the start of a non-empty `text`; an unpaired surrogate
// takes its one unit.
template <Utf16Unit Unit>
constexpr DecodedChar DecodeUtf16(std::basic_string_view<Unit> text) noexcept {
  assert(!text.empty());
  const auto first = static_cast<char32_t>(text[0]);
  if (!detail::IsHighSurrogate(first) && !detail::IsLowSurrogate(first)) return {first, 1, true};
  if (detail::IsHighSurrogate(first) && text.size() > 1 &&
      detail::IsLowSurrogate(static_cast<char32_t>(text[1]))) {
    const auto second = static_cast<char32_t>(text[1]);
    return {detail::kFirstSupplementary +
                ((first - detail::kFirstHighSurrogate) << detail::kSurrogateBits) +
                (second - detail::kFirstLowSurrogate),
            2, true};
  }
  return {kReplacementCharacter, 1, false};
}

// `code`, a Unicode scalar value, appended as one unit or a surrogate pair.
template <Utf16Unit Unit>
void AppendUtf16(char32_t code, std::basic_string<Unit>& out) {
  assert(detail::IsScalarValue(code));
  if (code < detail::kFirstSupplementary) {
    out.push_back(static_cast<Unit>(code));
    return;
  }
  const char32_t offset = code - detail::kFirstSupplementary;
  out.push_back(
      static_cast<Unit>(detail::kFirstHighSurrogate + (offset >> detail::kSurrogateBits)));
  out.push_back(static_cast<Unit>(detail::kFirstLowSurrogate + (offset & detail::kSurrogateMask)));
}

template <Utf16Unit Unit>
std::basic_string<Unit> Utf16(std::string_view utf8) {
  std::basic_string<Unit> out;
  // Never more units than bytes.
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const DecodedChar character = DecodeUtf8(utf8);
    AppendUtf16(character.code, out);
    utf8.remove_prefix(character.length);
  }
  return out;
}

// Into `out`, reusing its capacity.
template <Utf16Unit Unit>
void Utf8Into(std::basic_string_view<Unit> utf16, std::string& out) {
  out.clear();
  while (!utf16.empty()) {
    const DecodedChar character = DecodeUtf16(utf16);
    AppendUtf8(character.code, out);
    utf16.remove_prefix(character.length);
  }
}

template <Utf16Unit Unit>
std::string Utf8(std::basic_string_view<Unit> utf16) {
  std::string out;
  Utf8Into(utf16, out);
  return out;
}
template <Utf16Unit Unit>
std::string Utf8(const std::basic_string<Unit>& utf16) {
  return Utf8(std::basic_string_view<Unit>(utf16));
}
template <Utf16Unit Unit>
std::string Utf8(const Unit* utf16) {
  return Utf8(std::basic_string_view<Unit>(utf16));
}

// The Unicode scalar values of `utf16`, for rules that count or map
// characters rather than units.
template <Utf16Unit Unit>
std::u32string CodePoints(std::basic_string_view<Unit> utf16) {
  std::u32string out;
  while (!utf16.empty()) {
    const DecodedChar character = DecodeUtf16(utf16);
    out.push_back(character.code);
    utf16.remove_prefix(character.length);
  }
  return out;
}

// `code_points`, Unicode scalar values, in UTF-16.
template <Utf16Unit Unit>
std::basic_string<Unit> Utf16(std::u32string_view code_points) {
  std::basic_string<Unit> out;
  for (const char32_t code : code_points) AppendUtf16(code, out);
  return out;
}

}  // namespace luntram

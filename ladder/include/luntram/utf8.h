// UTF-8 decoding shared by the separators and the front ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace luntram {

struct Utf8Char {
  static constexpr char32_t kReplacement = 0xFFFD;

  char32_t code;       // kReplacement for an ill-formed sequence
  std::size_t length;  // bytes taken, at least 1
  bool well_formed;
};

// The character at the start of a non-empty `text`. An ill-formed sequence
// takes its maximal well-formed prefix (at least one byte), so that each one
// stands for one replacement character.
Utf8Char DecodeUtf8(std::string_view text) noexcept;

}  // namespace luntram

#include "luntram/format.h"

#include <cassert>
#include <cstring>
#include <string_view>

#include "digits.h"
#include "layout.h"
#include "rounding.h"

namespace luntram {
namespace {

constexpr int kPriceDigits = 6;
constexpr int kPriceDecimals = 5;
constexpr int kLotDigits = 15;
static_assert(kPriceDecimals == detail::kGroupedPlaces &&
              kPriceDigits == detail::kMaxGroupedExponent);

// "INF", "-INF" or "NAN" for a non-finite record; nullptr for a finite one.
char* WriteNonFinite(char* out, const detail::DigitRecord& record) noexcept {
  std::string_view text;
  if (record.exponent == detail::DigitRecord::kNotANumber)
    text = "NAN";
  else if (record.exponent == detail::DigitRecord::kInfinity)
    text = record.negative ? "-INF" : "INF";
  else
    return nullptr;
  for (const char c : text) *out++ = c;
  return out;
}

// A text of the common lengths is copied as one fixed-size block into the
// string's own storage (no allocation up to 15 bytes in libstdc++), which
// costs less than the library's copy of a variable length.
constexpr std::size_t kBlock = 15;
constexpr std::size_t kShortBlock = 8;
static_assert(kBlock <= kFormattedCapacity);

std::string ToString(const char* text, const char* end) {
  const auto length = static_cast<std::size_t>(end - text);
  // One named result, so that it is built in the caller's place.
  std::string result;
  if (length > kBlock) {
    result.assign(text, length);
  } else {
    result.resize(kBlock);
    // One load for a text of up to eight bytes, which the layouts store
    // whole: it is then taken straight from that store.
    std::memcpy(result.data(), text, length <= kShortBlock ? kShortBlock : kBlock);
    result.resize(length);
  }
  return result;
}

// From a million up the rounded value no longer fits six digits and five
// places: it takes the general layout, always scientific there; so do the
// non-finite values. Kept out of the common path, which the string forms
// then take in line.
[[gnu::noinline, gnu::cold]] char* FormatLargePriceTo(char* out, const Extended& value,
                                                      const NumberFormat& format) noexcept {
  const detail::DigitRecord record = detail::GenerateDigits(value, kPriceDigits, kPriceDecimals);
  if (char* end = WriteNonFinite(out, record)) return end;
  assert(record.exponent > kPriceDigits);
  return detail::WriteGeneral(out, record, kPriceDigits, format);
}

// The price form from the bits to the text, in line in both forms: the
// rounding to the price's six digits at most and its five places, then the
// grouped layout. Only estimates D from -6 to 6 need the scaling, all exact:
// from D = 7 on the value is at least a million, and below D = -6 it rounds
// to zero. So there is no x87 step here, and no stack slot for one.
[[gnu::always_inline]] inline char* WritePrice(char* out, const Extended& value,
                                               const NumberFormat& format) noexcept {
  constexpr int kLowestEstimate = -kPriceDigits;
  static_assert(detail::kStringDigits - kLowestEstimate <= detail::kMaxExactPower);
  const std::uint16_t sign_exponent = detail::SignExponentOf(value);
  const int biased = sign_exponent & kExponentMask;
  // Zero and the denormals keep the digits 0.
  detail::GroupedDigits grouped;
  if (biased != 0) {
    // The non-finite values and the unnormals have no grouped text.
    if (biased == kExponentMask || !detail::IntegerBitOf(value)) [[unlikely]]
      return FormatLargePriceTo(out, value, format);
    const int binary_exponent = biased - kExponentBias;
    int exponent = detail::EstimateDecimalExponent(binary_exponent);
    if (exponent > kPriceDigits) [[unlikely]]
      return FormatLargePriceTo(out, value, format);
    if (exponent >= kLowestEstimate) {
      const std::uint64_t string =
          detail::ExactString(detail::SignificandOf(value), binary_exponent, exponent);
      if (exponent >= 1) {
        // From 1 up the six significant digits are the cut, whatever the
        // integer part: one division by a constant. A carry past the first
        // digit gives 10^6, the same value as 10^5 one place higher.
        grouped.digits = detail::CutHalfUp(string, kPriceDigits);
        if (grouped.digits == detail::kPow10U64[kPriceDigits]) {
          grouped.digits = detail::kPow10U64[kPriceDigits - 1];
          ++exponent;
        }
        if (exponent > kPriceDigits) return FormatLargePriceTo(out, value, format);
        grouped.integer_digits = exponent;
      } else if (const int cut = exponent + kPriceDecimals; cut >= 0) {
        // Below 1 the places are the cut: at most 10^5, which reads as
        // 1,00000.
        grouped.digits = detail::CutHalfUp(string, cut);
      }
      grouped.negative = grouped.digits != 0 && (sign_exponent & kSignBit) != 0;
    }
  }
  return detail::WriteGrouped(out, grouped, format);
}

// The lot form through its record: the values that WriteLot leaves, whose
// scaling may be inexact or that take the scientific layout, and the
// non-finite ones.
[[gnu::noinline]] char* FormatOtherLotTo(char* out, const Extended& value,
                                         const NumberFormat& format) noexcept {
  const detail::DigitRecord record =
      detail::GenerateDigits(value, kLotDigits, detail::kNoDecimalLimit);
  if (char* end = WriteNonFinite(out, record)) return end;
  return detail::WriteGeneral(out, record, kLotDigits, format);
}

// The lot form of the fifteen rounded digits `kept` (trailing zeros not yet
// taken off) through their record. Out of line and by value, so that the
// common path keeps no record and no digits in memory.
[[gnu::noinline]] char* WriteLotRecord(char* out, std::uint64_t kept, int exponent, bool negative,
                                       const NumberFormat& format) noexcept {
  detail::RoundedDigits rounded;
  rounded.kept = kept;
  rounded.length = kLotDigits;
  rounded.exponent = exponent;
  rounded.negative = negative;
  return detail::WriteGeneral(out, detail::ToRecord(rounded), kLotDigits, format);
}

// The lot form from the bits to the text, in line in both forms, for the
// estimates D that give a positional text or one just outside it: their
// scaling is exact, and the lot's fifteen digits are one division by a
// constant. Lots of seven digits or fewer whose text fits one word are put
// together from the one word of their digits; the others take the record.
[[gnu::always_inline]] inline char* WriteLot(char* out, const Extended& value,
                                             const NumberFormat& format) noexcept {
  constexpr int kLowestEstimate = detail::kLowestPositionalExponent - 1;
  constexpr int kHighestEstimate = detail::kShortDigits;
  static_assert(detail::kStringDigits - kLowestEstimate <= detail::kMaxExactPower &&
                detail::kStringDigits - kHighestEstimate >= 0);
  const std::uint16_t sign_exponent = detail::SignExponentOf(value);
  const int biased = sign_exponent & kExponentMask;
  if (biased == 0) {
    // Zero and the denormals: no digits and no sign.
    *out = '0';
    return out + 1;
  }
  const int binary_exponent = biased - kExponentBias;
  int exponent = detail::EstimateDecimalExponent(binary_exponent);
  // The non-finite values and the unnormals go there too.
  if (biased == kExponentMask || !detail::IntegerBitOf(value) || exponent < kLowestEstimate ||
      exponent > kHighestEstimate) [[unlikely]]
    return FormatOtherLotTo(out, value, format);
  const std::uint64_t string =
      detail::ExactString(detail::SignificandOf(value), binary_exponent, exponent);
  std::uint64_t kept = detail::CutHalfUp(string, kLotDigits);
  if (kept == detail::kPow10U64[kLotDigits]) {
    // The carry ran past the first digit: the same value one place higher.
    kept = detail::kPow10U64[kLotDigits - 1];
    ++exponent;
  }
  const bool negative = (sign_exponent & kSignBit) != 0;
  if (exponent >= detail::kLowestPositionalExponent && exponent <= detail::kShortDigits) {
    // Three digits or fewer, as the ladder's lots have: one table entry;
    // else seven or fewer: their word.
    constexpr std::uint64_t kThreeDigits = detail::kPow10U64[kLotDigits - 3];
    constexpr std::uint64_t kSevenDigits = detail::kPow10U64[kLotDigits - detail::kShortDigits];
    const std::uint64_t first_three = kept / kThreeDigits;
    std::uint64_t digits = 0;
    if (kept == first_three * kThreeDigits) {
      digits = detail::kDigitTriples[std::size_t(first_three)] | detail::kAsciiZeros << (8 * 3);
    } else if (const std::uint64_t first_seven = kept / kSevenDigits;
               kept == first_seven * kSevenDigits) {
      digits = detail::EightDigits(first_seven * 10);
    }
    if (digits != 0) {
      if (char* end = detail::WriteShortPositional(out, digits, detail::SignificantLength(digits),
                                                   exponent, negative, format))
        return end;
    }
  }
  return WriteLotRecord(out, kept, exponent, negative, format);
}

}  // namespace

char* FormatPriceTo(char* out, const Extended& value, const NumberFormat& format) noexcept {
  return WritePrice(out, value, format);
}

char* FormatLotTo(char* out, const Extended& value, const NumberFormat& format) noexcept {
  return WriteLot(out, value, format);
}

// The public forms too take the value where it is stored: a copy through the
// stack, stored in two 8-byte pieces, makes the x87 load of its ten bytes
// wait until both stores have reached the cache.
std::string FormatPrice(const Extended& value, const NumberFormat& format) {
  char text[kFormattedCapacity];
  return ToString(text, WritePrice(text, value, format));
}

std::string FormatLot(const Extended& value, const NumberFormat& format) {
  char text[kFormattedCapacity];
  return ToString(text, WriteLot(text, value, format));
}

std::string FormatPrice(const Extended& value) { return FormatPrice(value, CurrentNumberFormat()); }

std::string FormatLot(const Extended& value) { return FormatLot(value, CurrentNumberFormat()); }

}  // namespace luntram

// Arbitrary bytes through ParseExtended under four decimal separators, every
// accepted value through both display forms, and the first ten bytes read as
// the raw bits of an extended value through both forms. Any broken property
// prints the case and aborts, so both libFuzzer and the replay main stop.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/format.h"
#include "luntram/parse.h"
#include "luntram/separators.h"

namespace luntram::fuzz {
namespace {

// Bytes of an extended value in memory: significand, then sign and exponent.
constexpr std::size_t kBitsBytes = 10;

// A text of the lot form has at most 15 significant digits, one of the price
// form at most 6. Between these magnitudes such a text parses to the extended
// value nearest to it, and digit generation scales that value by one exact
// power of ten with an error far below half a unit of the 18th digit, so the
// text's digits come back unchanged. Price texts of smaller values (0,00001 or
// 0,00000) come back as well, so the price form needs no lower bound.
constexpr Extended kSmallestRoundTrip = 1e-8L;
constexpr Extended kLargestRoundTrip = 1e14L;

// How far a form's text may lie from its value: half a unit of the last
// place it keeps (5th decimal or 6th significant digit for prices, 15th
// significant digit for lots) as a share of max(|value|, floor), widened by
// the 18-digit rounding that comes first.
struct Form {
  std::string (*format)(const Extended&, const NumberFormat&);
  const char* name;
  Extended relative_error;
  Extended floor;
};
const Form kPriceForm = {&FormatPrice, "price form", 5.01e-6L, 1};
const Form kLotForm = {&FormatLot, "lot form", 5.01e-15L, 0};

struct Case {
  const char* separator;
  NumberFormat grouped;    // the thousand separator a locale would give
  NumberFormat ungrouped;  // no thousand separator: the price text parses back
};

Case MakeCase(const char* decimal) {
  const Separator mark = *Separator::FromUtf8(decimal);
  return {decimal, {mark, *Separator::FromUtf8("\u00A0")}, {mark, Separator{}}};
}

// Comma and full stop, the empty separator, and U+066B ARABIC DECIMAL
// SEPARATOR as a two-byte one.
const std::array<Case, 4>& Cases() {
  static const std::array<Case, 4> cases = {MakeCase(","), MakeCase("."), MakeCase(""),
                                            MakeCase("\u066B")};
  return cases;
}

void PrintEscaped(std::string_view label, std::string_view bytes) {
  std::fprintf(stderr, "%.*s: \"", int(label.size()), label.data());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\')
      std::fputc(byte, stderr);
    else
      std::fprintf(stderr, "\\x%02X", byte);
  }
  std::fprintf(stderr, "\" (%zu bytes)\n", bytes.size());
}

[[noreturn]] void Fail(std::string_view what, std::string_view separator, std::string_view input,
                       std::string_view expected, std::string_view got) {
  std::fprintf(stderr, "parse_format_fuzz: %.*s\n", int(what.size()), what.data());
  PrintEscaped("separator", separator);
  PrintEscaped("input", input);
  PrintEscaped("expected", expected);
  PrintEscaped("got", got);
  std::abort();
}

void CheckControlWord(const Case& c, std::string_view input) {
  if (!detail::ProgramEnvironmentLoaded())
    Fail("control word changed or a fault flag left set", c.separator, input, "", "");
}

// Both forms give a text for every value, and the thousand separator is the
// only difference that it makes.
void CheckForms(const Case& c, std::string_view input, Extended value) {
  const std::string price = FormatPrice(value, c.ungrouped);
  const std::string lot = FormatLot(value, c.ungrouped);
  if (price.empty()) Fail("empty price form", c.separator, input, "a text", "");
  if (lot.empty()) Fail("empty lot form", c.separator, input, "a text", "");
  std::string grouped_price = FormatPrice(value, c.grouped);
  const std::string_view thousand = c.grouped.thousand.View();
  for (std::size_t at; (at = grouped_price.find(thousand)) != std::string::npos;)
    grouped_price.erase(at, thousand.size());
  if (grouped_price != price)
    Fail("grouping changed the price form", c.separator, input, price, grouped_price);
  const std::string grouped_lot = FormatLot(value, c.grouped);
  if (grouped_lot != lot)
    Fail("grouping changed the lot form", c.separator, input, lot, grouped_lot);
}

// The text of `form` parses back to a number within its rounding error, and
// formatting that number gives the same text.
void CheckRoundTrip(const Case& c, std::string_view input, const Form& form, Extended value) {
  const std::string text = form.format(value, c.ungrouped);
  Extended parsed = 0;
  try {
    parsed = ParseExtended(text, c.ungrouped.decimal);
  } catch (const EConvertError& error) {
    Fail(std::string(form.name) + " rejected by the parse", c.separator, input, text,
         error.Message());
  }
  const Extended allowed = form.relative_error * std::max(detail::Abs(value), form.floor);
  if (!(detail::Abs(parsed - value) <= allowed))
    Fail(std::string(form.name) + " lies beyond its rounding error", c.separator, input,
         "a text within half a unit of its last place", text);
  const std::string again = form.format(parsed, c.ungrouped);
  if (again != text)
    Fail(std::string(form.name) + " does not parse back to itself", c.separator, input, text,
         again);
}

void CheckAccepted(const Case& c, std::string_view input, Extended value) {
  if (!detail::IsFinite(value)) Fail("non-finite value accepted", c.separator, input, "finite", "");
  CheckForms(c, input, value);
  // An empty separator leaves the layouts' digits unseparated, so their texts
  // are other numbers.
  if (c.ungrouped.decimal.Empty()) return;
  const Extended magnitude = detail::Abs(value);
  if (magnitude <= kLargestRoundTrip) CheckRoundTrip(c, input, kPriceForm, value);
  if (magnitude >= kSmallestRoundTrip && magnitude <= kLargestRoundTrip)
    CheckRoundTrip(c, input, kLotForm, value);
}

void CheckParse(const Case& c, std::string_view input) {
  Extended value;
  try {
    value = ParseExtended(input, c.ungrouped.decimal);
  } catch (const EConvertError& error) {
    CheckControlWord(c, input);
    const std::string expected = "'" + std::string(input) + "' is not a valid floating point value";
    if (error.Message() != expected)
      Fail("wrong conversion failure message", c.separator, input, expected, error.Message());
    return;
  } catch (const std::exception& error) {
    Fail("unexpected exception", c.separator, input, "a value or EConvertError", error.what());
  }
  CheckControlWord(c, input);
  CheckAccepted(c, input, value);
}

// Every bit pattern formats, unnormals and pseudo-denormals included.
void CheckRawBits(std::string_view input) {
  std::array<unsigned char, kBitsBytes> raw{};
  if (!input.empty()) std::memcpy(raw.data(), input.data(), std::min(input.size(), kBitsBytes));
  ExtendedBits bits;
  std::memcpy(&bits.significand, raw.data(), sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, raw.data() + sizeof bits.significand, sizeof bits.sign_exponent);
  const Extended value = FromBits(bits);
  for (const Case& c : Cases()) CheckForms(c, input.substr(0, kBitsBytes), value);
}

}  // namespace
}  // namespace luntram::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  luntram::InitFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const luntram::fuzz::Case& c : luntram::fuzz::Cases()) luntram::fuzz::CheckParse(c, input);
  luntram::fuzz::CheckRawBits(input);
  return 0;
}

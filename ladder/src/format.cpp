#include "luntram/format.h"

#include "digits.h"
#include "layout.h"

namespace luntram {
namespace {

constexpr int kPriceDigits = 6;
constexpr int kPriceDecimals = 5;
constexpr int kLotDigits = 15;

// "INF", "-INF", "NAN"; false for a finite record.
bool AppendNonFinite(std::string& out, const detail::DigitRecord& record) {
  if (record.exponent == detail::DigitRecord::kInfinity) {
    out += record.negative ? "-INF" : "INF";
    return true;
  }
  if (record.exponent == detail::DigitRecord::kNotANumber) {
    out += "NAN";
    return true;
  }
  return false;
}

}  // namespace

std::string FormatPrice(Extended value, const NumberFormat& format) {
  const detail::DigitRecord record = detail::GenerateDigits(value, kPriceDigits, kPriceDecimals);
  std::string out;
  if (AppendNonFinite(out, record)) return out;
  // From a million up the rounded value no longer fits six digits and five
  // places: it takes the general layout, always scientific there.
  if (record.exponent > kPriceDigits)
    detail::AppendGeneral(out, record, kPriceDigits, format);
  else
    detail::AppendGrouped(out, record, kPriceDecimals, format);
  return out;
}

std::string FormatLot(Extended value, const NumberFormat& format) {
  const detail::DigitRecord record =
      detail::GenerateDigits(value, kLotDigits, detail::kNoDecimalLimit);
  std::string out;
  if (!AppendNonFinite(out, record)) detail::AppendGeneral(out, record, kLotDigits, format);
  return out;
}

std::string FormatPrice(Extended value) { return FormatPrice(value, CurrentNumberFormat()); }
std::string FormatLot(Extended value) { return FormatLot(value, CurrentNumberFormat()); }

}  // namespace luntram

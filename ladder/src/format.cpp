#include "luntram/format.h"

#include "digits.h"
#include "layout.h"

namespace luntram {
namespace {

constexpr int kPriceDigits = 6;
constexpr int kPriceDecimals = 5;
constexpr int kLotDigits = 15;

bool IsFinite(const detail::DigitRecord& record) noexcept {
  return record.exponent != detail::DigitRecord::kInfinity &&
         record.exponent != detail::DigitRecord::kNotANumber;
}

std::string NonFiniteText(const detail::DigitRecord& record) {
  if (record.exponent == detail::DigitRecord::kNotANumber) return "NAN";
  return record.negative ? "-INF" : "INF";
}

}  // namespace

std::string FormatPrice(Extended value, const NumberFormat& format) {
  const detail::DigitRecord record = detail::GenerateDigits(value, kPriceDigits, kPriceDecimals);
  if (!IsFinite(record)) return NonFiniteText(record);
  // From a million up the rounded value no longer fits six digits and five
  // places: it takes the general layout, always scientific there.
  if (record.exponent > kPriceDigits) return detail::GeneralLayout(record, kPriceDigits, format);
  return detail::GroupedLayout(record, kPriceDecimals, format);
}

std::string FormatLot(Extended value, const NumberFormat& format) {
  const detail::DigitRecord record =
      detail::GenerateDigits(value, kLotDigits, detail::kNoDecimalLimit);
  if (!IsFinite(record)) return NonFiniteText(record);
  return detail::GeneralLayout(record, kLotDigits, format);
}

std::string FormatPrice(Extended value) { return FormatPrice(value, CurrentNumberFormat()); }
std::string FormatLot(Extended value) { return FormatLot(value, CurrentNumberFormat()); }

}  // namespace luntram

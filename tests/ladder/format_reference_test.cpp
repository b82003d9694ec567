// Both display forms against a slow reference written from the rules with
// decimal strings: the extended steps (scale, round, divide by ten, round)
// in plain long double, then the cut, the half-up rounding and both layouts
// on characters. Hundreds of thousands of values where the fast integer
// paths have edges: decimal ties at the cut, carries into a new digit, the
// division by ten with its own ties, trailing zeros, denormals, the extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "digits.h"
#include "extended_values.h"
#include "luntram/format.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

using Limits = std::numeric_limits<Extended>;

// The reference does its extended steps in long double, so it needs the
// x87 format there.
constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64 &&
                                       std::numeric_limits<long double>::max_exponent == 16384;

// Nearest long double to 10^n, for the n that the scaling steps use.
long double Power(long n) {
  static const std::vector<long double> powers = [] {
    std::vector<long double> table(4609);
    for (long k = 0; k < 4609; ++k)
      if (k < 32 || k % 32 == 0)
        table[std::size_t(k)] = Nearest(("1e" + std::to_string(k)).c_str());
    return table;
  }();
  return powers.at(std::size_t(n));
}

// x * 10^n in up to three rounded steps: 10^(n mod 32), 10^(32 * ((n div 32)
// mod 16)), 10^(512 * (n div 512)); dividing for negative n.
long double Scale(long double x, long n) {
  if (n == 0) return x;
  if (n <= -5120) return 0.0L;
  const bool divide = n < 0;
  const long m = divide ? -n : n;
  const auto step = [&](long power) { x = divide ? x / Power(power) : x * Power(power); };
  step(m % 32);
  if ((m / 32) % 16 != 0) step(32 * ((m / 32) % 16));
  if (m / 512 != 0) step(512 * (m / 512));
  return x;
}

struct Record {
  int exponent = 0;
  bool negative = false;
  std::string digits;
  bool infinity = false;
  bool nan = false;
};

Record ReferenceDigits(Extended value, int significant, int decimals) {
  const ExtendedBits bits = BitsOf(value);
  const int biased = bits.sign_exponent & 0x7FFF;
  const bool sign = bits.sign_exponent & 0x8000;
  Record record;
  if (biased == 0) return record;
  const bool integer_bit = bits.significand >> 63;
  if (biased == 0x7FFF) {
    if (bits.significand == kIntegerBit || !integer_bit) {
      record.infinity = true;
      record.exponent = 32767;
      record.negative = sign;
    } else {
      record.nan = true;
      record.exponent = -32768;
    }
    return record;
  }
  if (!integer_bit) {
    record.nan = true;
    record.exponent = -32768;
    return record;
  }
  long d = static_cast<long>(std::floor((biased - 16383) * 19728.0 / 65536.0)) + 1;
  long double s = std::nearbyintl(Scale(std::fabs(value), 18 - d));
  if (s >= 1e18L) {
    s = std::nearbyintl(s / 10);
    ++d;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%018llu", static_cast<unsigned long long>(s));
  const std::string all(text);
  long cut = d + decimals;
  if (cut < 0) return record;
  cut = std::min<long>(cut, significant);
  std::string kept = all.substr(0, std::size_t(cut));
  if (all[std::size_t(cut)] >= '5') {
    while (!kept.empty() && kept.back() == '9') kept.pop_back();
    if (kept.empty()) {
      kept = "1";
      ++d;
    } else {
      ++kept.back();
    }
  } else {
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
  }
  record.exponent = int(d);
  if (kept.empty()) return record;
  record.negative = sign;
  record.digits = kept;
  return record;
}

char DigitAt(const Record& record, long i) {
  return i < long(record.digits.size()) ? record.digits[std::size_t(i)] : '0';
}

std::string Grouped(const Record& record, int places, const NumberFormat& format) {
  const long x = record.exponent;
  std::string out = record.negative ? "-" : "";
  if (x <= 0) {
    out += '0';
  } else {
    for (long i = 0; i < x; ++i) {
      if (i != 0 && (x - i) % 3 == 0) out += format.thousand.View();
      out += DigitAt(record, i);
    }
  }
  out += format.decimal.View();
  long next = std::max(x, 0L);
  for (long i = 0; i < places; ++i) out += (x < 0 && i < -x) ? '0' : DigitAt(record, next++);
  return out;
}

std::string General(const Record& record, int limit, const NumberFormat& format) {
  const long x = record.exponent;
  const std::string& digits = record.digits;
  std::string out = record.negative ? "-" : "";
  if (digits.empty()) return out + "0";
  if (x > limit || x < -3) {
    out += digits[0];
    if (digits.size() > 1) out += std::string(format.decimal.View()) + digits.substr(1);
    return out + "E" + std::to_string(x - 1);
  }
  if (x >= 1) {
    for (long i = 0; i < x; ++i) out += DigitAt(record, i);
    if (long(digits.size()) > x)
      out += std::string(format.decimal.View()) + digits.substr(std::size_t(x));
    return out;
  }
  return out + "0" + std::string(format.decimal.View()) + std::string(std::size_t(-x), '0') +
         digits;
}

std::string NonFinite(const Record& record) {
  if (record.nan) return "NAN";
  return record.negative ? "-INF" : "INF";
}

std::string ReferencePrice(Extended value, const NumberFormat& format) {
  const Record record = ReferenceDigits(value, 6, 5);
  if (record.nan || record.infinity) return NonFinite(record);
  if (record.exponent > 6) return General(record, 6, format);
  return Grouped(record, 5, format);
}

std::string ReferenceLot(Extended value, const NumberFormat& format) {
  const Record record = ReferenceDigits(value, 15, detail::kNoDecimalLimit);
  if (record.nan || record.infinity) return NonFinite(record);
  return General(record, 15, format);
}

std::string Describe(Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg ", value);
  std::ostringstream bits;
  bits << BitsOf(value);
  return text + bits.str();
}

// Separators of one to four bytes, and none.
std::vector<NumberFormat> Formats() {
  return {kCommaNoBreakSpace,
          {Mark("."), Mark(",")},
          {Mark(""), Mark("")},
          {Mark("\u066B"), Mark("\u202F")},
          {Mark("\U0001F4B1"), Mark("\U0001F4B2")}};
}

// Stops after a handful of differences so one fault does not flood the log.
class Comparison {
 public:
  explicit Comparison(std::vector<NumberFormat> formats) : formats_(std::move(formats)) {}
  void Check(Extended value) {
    for (const NumberFormat& format : formats_) {
      Expect("price", FormatPrice(value, format), ReferencePrice(value, format), value);
      Expect("lot", FormatLot(value, format), ReferenceLot(value, format), value);
    }
    // Seventeen digits show the last rounding of the 18-digit string, which
    // the two forms mostly cut away.
    const Record want = ReferenceDigits(value, 17, detail::kNoDecimalLimit);
    const detail::DigitRecord got = detail::GenerateDigits(value, 17, detail::kNoDecimalLimit);
    Expect(
        "17 digits",
        std::to_string(got.exponent) + (got.negative ? " - " : " + ") + std::string(got.Digits()),
        std::to_string(want.exponent) + (want.negative ? " - " : " + ") + want.digits, value);
    ++checked_;
  }
  std::size_t Checked() const { return checked_; }

 private:
  void Expect(const char* form, const std::string& got, const std::string& want, Extended value) {
    if (got == want || ++failures_ > 20) return;
    ADD_FAILURE() << form << " of " << Describe(value) << ": got \"" << got << "\", want \"" << want
                  << '"';
  }
  std::vector<NumberFormat> formats_;
  std::size_t checked_ = 0;
  int failures_ = 0;
};

class FormatAgainstReference : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kLongDoubleIsExtended) GTEST_SKIP() << "the reference needs an x87 long double";
  }
  // Digit generation does not look at the separators: most cases need one pair.
  Comparison comparison_{{kCommaNoBreakSpace}};
  Comparison all_separators_{Formats()};
  std::mt19937_64 random_{20261215};
};

TEST_F(FormatAgainstReference, RandomBitPatternsOverTheWholeRange) {
  for (int i = 0; i < 40000; ++i) {
    const auto sign_exponent = static_cast<std::uint16_t>(random_());
    const std::uint64_t significand = random_() | kIntegerBit;
    all_separators_.Check(FromBits({sign_exponent, significand}));
  }
  // Denormals, pseudo-denormals, unnormals, infinities and NaNs.
  for (const int sign_exponent : {0x0000, 0x8000, 0x0001, 0x7FFF, 0xFFFF}) {
    for (int i = 0; i < 200; ++i)
      all_separators_.Check(FromBits({static_cast<std::uint16_t>(sign_exponent), random_()}));
  }
  for (const Extended value : {Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(),
                               Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()})
    comparison_.Check(value);
}

TEST_F(FormatAgainstReference, PricesAndLotsOfEveryMagnitudeTheLadderSees) {
  std::uniform_int_distribution<int> exponent(-40, 70);
  for (int i = 0; i < 60000; ++i) {
    const int e = exponent(random_);
    const auto sign = static_cast<std::uint16_t>(random_() & 1 ? 0x8000 : 0);
    all_separators_.Check(
        FromBits({static_cast<std::uint16_t>(sign | (16383 + e)), random_() | kIntegerBit}));
  }
}

// Decimal texts that sit exactly on a tie or a carry of the cut, and their
// extended neighbours: x.xxxx5, 9.99995, 99999.95, 0.000005, lots with 16
// digits ending in 5.
TEST_F(FormatAgainstReference, NeighboursOfDecimalTiesAndCarries) {
  std::vector<std::string> texts;
  for (int i = 0; i < 4000; ++i) {
    char text[64];
    const auto digits = static_cast<unsigned long long>(random_() % 1000000);
    const int point = int(random_() % 12) - 5;
    std::snprintf(text, sizeof text, "%llu5e%d", digits, point - 7);
    texts.emplace_back(text);
    std::snprintf(text, sizeof text, "%015llu5e%d",
                  static_cast<unsigned long long>(random_() % 1000000000000000ULL), point - 16);
    texts.emplace_back(text);
  }
  for (const char* text : {"9.99995", "99999.95", "999999.5", "0.000005", "0.0000049999999",
                           "0.00001", "9.999995", "99.999995", "0.099999995", "999999999999999.5",
                           "99999999999999.95", "0.00009999999999999995", "1e15", "1e-4"})
    texts.emplace_back(text);
  for (const std::string& text : texts) {
    const ExtendedBits bits = BitsOf(Nearest(text.c_str()));
    if ((bits.sign_exponent & 0x7FFF) == 0) continue;
    ExtendedBits below = bits, above = bits;
    comparison_.Check(FromBits(bits));
    for (int step = 0; step < 3; ++step) {
      below = Below(below);
      above = Above(above);
      comparison_.Check(FromBits(below));
      comparison_.Check(FromBits(above));
    }
  }
}

// Short decimals as lots and prices are typed: one to three digits and a
// few of seven and eight, at every place from 1E-8 to 1E9, both signs, with
// every separator pair. Their texts are near one word long, where the
// layouts put them together in a register or stop doing so.
TEST_F(FormatAgainstReference, ShortDecimalsAtEveryPlace) {
  std::vector<unsigned long long> digits;
  for (unsigned long long k = 1; k < 1000; ++k) digits.push_back(k);
  for (const unsigned long long k : {1234567ULL, 9999999ULL, 1000001ULL, 12345678ULL, 99999999ULL})
    digits.push_back(k);
  for (const unsigned long long k : digits) {
    for (int point = -8; point <= 9; ++point) {
      char text[64];
      std::snprintf(text, sizeof text, "%llue%d", k, point - 3);
      const Extended value = Nearest(text);
      all_separators_.Check(value);
      all_separators_.Check(-value);
    }
  }
}

// From 10 to 16 and from 100 to 128 the estimate of the decimal exponent is
// one too low: the scaled integer has 19 digits and is divided by ten with
// ties to even. One such integer in ten ends in 5, a tie of the division;
// random significands there meet both parities of the quotient thousands of
// times. a / 2^18 scales to an odd multiple of one half, a tie of the first
// rounding to an integer.
TEST_F(FormatAgainstReference, DivisionByTenOnItsTies) {
  for (const int exponent : {3, 6}) {
    for (int i = 0; i < 60000; ++i) {
      const Extended value =
          FromBits({static_cast<std::uint16_t>(16383 + exponent), random_() | kIntegerBit});
      if (value >= (exponent == 3 ? 10 : 100)) comparison_.Check(value);
    }
  }
  for (std::int64_t a = 10 * (1 << 18) + 1; a < 16 * (1 << 18); a += 62)
    comparison_.Check(std::ldexp(static_cast<Extended>(a), -18));
  EXPECT_GT(comparison_.Checked(), 80000u);
}

// Around every power of ten the scaled value crosses 10^18 (or the estimate
// changes); the neighbours of each one, for both signs.
TEST_F(FormatAgainstReference, NeighboursOfPowersOfTen) {
  for (int n = -4950; n <= 4932; n += (n > -40 && n < 40) ? 1 : 37) {
    const ExtendedBits bits = BitsOf(Nearest(("1e" + std::to_string(n)).c_str()));
    if ((bits.sign_exponent & 0x7FFF) == 0) continue;
    ExtendedBits below = bits, above = bits;
    comparison_.Check(FromBits(bits));
    comparison_.Check(-FromBits(bits));
    for (int step = 0; step < 40; ++step) {
      below = Below(below);
      above = Above(above);
      comparison_.Check(FromBits(below));
      comparison_.Check(FromBits(above));
    }
  }
}

struct LimitPair {
  int significant;
  int decimals;
};

// The digit record itself for limits other than the two forms'.
TEST_F(FormatAgainstReference, DigitRecordsForOtherLimits) {
  const LimitPair kLimits[] = {{17, detail::kNoDecimalLimit},
                               {1, detail::kNoDecimalLimit},
                               {0, detail::kNoDecimalLimit},
                               {6, 0},
                               {9, 3},
                               {17, 17}};
  std::uniform_int_distribution<int> exponent(-70, 70);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 20; ++i) {
    const Extended value =
        FromBits({static_cast<std::uint16_t>(16383 + exponent(random_)), random_() | kIntegerBit});
    for (const LimitPair limits : kLimits) {
      const Record want = ReferenceDigits(value, limits.significant, limits.decimals);
      const detail::DigitRecord got =
          detail::GenerateDigits(value, limits.significant, limits.decimals);
      if (got.exponent == want.exponent && got.negative == want.negative &&
          got.Digits() == want.digits)
        continue;
      ++failures;
      ADD_FAILURE() << Describe(value) << " limits " << limits.significant << '/' << limits.decimals
                    << ": got " << got.exponent << ' ' << got.negative << " \"" << got.Digits()
                    << "\", want " << want.exponent << ' ' << want.negative << " \"" << want.digits
                    << '"';
    }
  }
}

}  // namespace
}  // namespace luntram::test

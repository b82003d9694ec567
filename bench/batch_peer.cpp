// The peer of luntram-ladder --batch as a whole program: getline, strtold_l
// under a decimal-comma locale and printf, the same ladder in plain long
// double, one output line of 24 tab-separated cells per input line. No
// escaping, no checks beyond a rejected number; the header line is skipped.
#include <locale.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "luntram/ladder_command.h"

namespace {

constexpr long double kPipsPerPriceUnit = 100000;

long double Read(const char* text, locale_t locale, bool& failed) {
  char* end = nullptr;
  const long double value = strtold_l(text, &end, locale);
  failed |= end == text || *end != '\0';
  return value;
}

}  // namespace

int main() {
  locale_t locale = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t{});
  if (locale == locale_t{}) locale = newlocale(LC_NUMERIC_MASK, "ru_RU.UTF-8", locale_t{});
  if (locale == locale_t{}) {
    std::fputs("no installed locale with a decimal comma (de_DE or ru_RU)\n", stderr);
    return 1;
  }
  const auto level_step = static_cast<long double>(luntram::LevelStep);
  char* line = nullptr;
  std::size_t capacity = 0;
  bool header = true;
  long failures = 0;
  while (getline(&line, &capacity, stdin) > 0) {
    if (header) {
      header = false;
      continue;
    }
    std::array<char*, 4> fields{};
    char* rest = line;
    for (char*& field : fields) field = strsep(&rest, "\t\n");
    if (fields[3] == nullptr) {
      ++failures;
      continue;
    }
    bool failed = false;
    const long double sign = std::strcmp(fields[2], "Buy") == 0 ? 1 : -1;
    std::array<long double, luntram::kLevels> entry{}, profit{}, lot{};
    lot[0] = Read(fields[1], locale, failed);
    entry[0] = Read(fields[0], locale, failed);
    const long double distance = Read(fields[3], locale, failed) / kPipsPerPriceUnit;
    if (failed) {
      ++failures;
      continue;
    }
    std::printf("%s\t%s\t", fields[0], fields[1]);
    profit[0] = entry[0] + sign * distance;
    std::printf("%.5Lf", profit[0]);
    long double lot_sum = lot[0];
    for (std::size_t k = 1; k < luntram::kLevels; ++k) {
      profit[k] = entry[k - 1] - sign * level_step;
      lot[k] = lot[k - 1] * 2;
      lot_sum += lot[k];
      long double sum = lot_sum * (profit[k] - sign * distance);
      for (std::size_t j = 0; j < k; ++j) sum -= entry[j] * lot[j];
      entry[k] = sum / lot[k];
      std::printf("\t%.5Lf\t%.15Lg\t%.5Lf", entry[k], lot[k], profit[k]);
    }
    std::putchar('\n');
  }
  std::free(line);
  freelocale(locale);
  return failures == 0 ? 0 : 2;
}

// luntram-ladder --batch's engine on a million input lines against the same
// work with glibc: split the line, 3 strtold_l (decimal-comma locale), the
// ladder in plain long double, 21 snprintf, the row-1 echoes escaped, one
// output line per set in the same 25 columns. Output is counted and dropped
// on both sides; one iteration is the whole million.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "batch.h"
#include "bench_support.h"
#include "escape.h"
#include "line_splitter.h"
#include "luntram/ladder_command.h"

namespace luntram::bench {
namespace {

constexpr std::size_t kLines = 1000000;
constexpr std::size_t kChunk = 1 << 20;  // what one read of standard input gives
constexpr std::size_t kOutputBlock = 256 * 1024;
constexpr long double kPipsPerPriceUnit = 100000;

// Prices from 0,00000 to 2,99999, the window's lot and pips items, both
// directions; a fixed seed.
const std::string& Input() {
  // Built on the first call and kept for the whole process, so both benchmarks read the same text.
  // Each calls Input() before its timing loop, which keeps the generation out of the measured
  // time.
  static const std::string input = [] {
    static constexpr std::array<const char*, 12> kLots = {
        "0,01", "0,02", "0,03", "0,05", "0,1", "0,2", "0,3", "0,5", "1", "2", "3", "5"};
    static constexpr std::array<const char*, 5> kPips = {"50", "100", "150", "200", "250"};
    std::mt19937 random(20261215);
    std::string text = std::string(cli::kBatchHeader) + "\n";
    // The longest line, such as 2,99999 with 0,01, Sell and 250, has 18 characters of fields,
    // three tabs and a newline: 22 in all, so nothing is cut and snprintf's result is the true
    // length.
    char line[64];
    for (std::size_t i = 0; i < kLines; ++i) {
      const int length =
          std::snprintf(line, sizeof line, "%u,%05u\t%s\t%s\t%s\n", unsigned(random() % 3),
                        unsigned(random() % 100000), kLots[random() % kLots.size()],
                        random() % 2 == 0 ? "Buy" : "Sell", kPips[random() % kPips.size()]);
      text.append(line, std::size_t(length));
    }
    return text;
  }();
  return input;
}

// Cuts the input without regard to line ends, so a line can be split between two calls and the
// receiver has to join it. substr shortens the last chunk.
template <class Feed>
void FeedInChunks(const std::string& input, Feed&& feed) {
  for (std::size_t at = 0; at < input.size(); at += kChunk)
    feed(std::string_view(input).substr(at, kChunk));
}

void BM_Batch(benchmark::State& state) {
  const std::string& input = Input();
  std::size_t bytes = 0;
  for (auto _ : state) {
    cli::BatchRunner runner([&](std::string_view block) {
      bytes += block.size();
      return true;
    });
    FeedInChunks(input, [&](std::string_view chunk) { runner.Feed(chunk); });
    runner.Finish();
    if (runner.Failed() != 0) state.SkipWithError("a set failed");
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLines));
}

// The peer's engine: the same line splitting, buffering and columns.
class PeerBatch {
 public:
  // Feed checks the size only after a whole line has been added, so the buffer can hold just under
  // kOutputBlock bytes plus one more line. The extra 4096 bytes are room for that line.
  PeerBatch(locale_t locale, std::size_t& bytes) : locale_(locale), bytes_(bytes) {
    out_.reserve(kOutputBlock + 4096);
  }

  void Feed(std::string_view chunk) {
    lines_.Feed(
        chunk,
        [this](std::string_view line) {
          RunLine(line);
          if (out_.size() >= kOutputBlock) Flush();
          return true;
        },
        [this](std::uint64_t length) { return RunOverlongLine(length); });
  }
  void Finish() {
    lines_.Finish([this](std::string_view line) { RunLine(line); },
                  [this](std::uint64_t length) { RunOverlongLine(length); });
    Flush();
  }

 private:
  void Flush() {
    bytes_ += out_.size();
    out_.clear();
  }

  // strtold_l needs a terminated text: the field is copied out.
  long double Read(std::string_view field) {
    number_.assign(field);
    char* end = nullptr;
    const long double value = strtold_l(number_.c_str(), &end, locale_);
    if (end != number_.c_str() + number_.size()) throw std::invalid_argument(number_);
    return value;
  }

  void Print(const char* format, long double value) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    cells_[cell_++].assign(buffer, std::size_t(length));
  }

  bool RunOverlongLine(std::uint64_t length) {
    // With 8 levels the 24 tabs leave the cell columns empty and put the message in the 25th,
    // which an ordinary line leaves empty after its last tab.
    out_.append(3 * kLevels, '\t');
    out_ += "line of " + std::to_string(length) + " bytes is too long\n";
    return true;
  }

  void RunLine(std::string_view line) {
    if (first_) {
      first_ = false;
      if (line == cli::kBatchHeader) {
        out_.append(cli::kBatchOutputHeader);
        out_ += '\n';
        return;
      }
    }
    std::array<std::string_view, kInputCount> fields;
    for (std::string_view& field : fields) {
      // Without another tab the field takes the rest of the line, and the fields after it come out
      // empty. Text behind a fourth tab is ignored.
      const std::size_t tab = line.find('\t');
      field = line.substr(0, tab);
      line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    }
    const long double sign = fields[2] == "Buy" ? 1 : -1;
    std::array<long double, kLevels> entry{}, profit{}, lot{};
    lot[0] = Read(fields[1]);
    entry[0] = Read(fields[0]);
    const long double distance = Read(fields[3]) / kPipsPerPriceUnit;
    cell_ = 0;
    // For Buy at 1,3 with 50 pips the distance is 50 / 100000 = 0.0005 and the first profit price
    // 1.3005; for Sell it is 1.2995.
    profit[0] = entry[0] + sign * distance;
    Print("%.5Lf", profit[0]);
    long double lot_sum = lot[0];
    for (std::size_t k = 1; k < kLevels; ++k) {
      profit[k] = entry[k - 1] - sign * LevelStep;
      lot[k] = lot[k - 1] * 2;
      lot_sum += lot[k];
      // Solves for the entry that puts the lot-weighted mean of entries 0 to k at the given
      // distance from profit[k], below it for Buy and above it for Sell. With lots 0.01 and 0.02
      // and a Buy of 50 pips, entry[1] is (0.03 * (profit[1] - 0.0005) - entry[0] * 0.01) / 0.02.
      long double rest = lot_sum * (profit[k] - sign * distance);
      for (std::size_t j = 0; j < k; ++j) rest -= entry[j] * lot[j];
      entry[k] = rest / lot[k];
      // The order of these calls is the column order of the output line, which joins the cells as
      // they were filled.
      Print("%.5Lf", entry[k]);
      Print("%.15Lg", lot[k]);
      Print("%.5Lf", profit[k]);
    }
    cli::AppendEscaped(out_, fields[0]);
    out_ += '\t';
    cli::AppendEscaped(out_, fields[1]);
    out_ += '\t';
    for (std::size_t i = 0; i < cell_; ++i) {
      out_ += cells_[i];
      out_ += '\t';
    }
    out_ += '\n';
  }

  locale_t locale_;
  std::size_t& bytes_;
  cli::LineSplitter lines_{cli::kMaxBatchLine};
  std::string out_;
  std::string number_;
  // One profit price for the first level and three values for each of the other seven: 1 + 3 * 7 =
  // 22.
  std::array<std::string, 22> cells_;
  std::size_t cell_ = 0;
  bool first_ = true;
};

void BM_StrtoldSnprintfBatch(benchmark::State& state) {
  const locale_t locale = CommaLocale();
  if (locale == locale_t{}) {
    state.SkipWithError("no installed locale with a decimal comma (de_DE or ru_RU)");
    return;
  }
  const std::string& input = Input();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new peer for each pass has first_ set again and so recognises the header; only the byte
    // count runs on.
    PeerBatch peer(locale, bytes);
    FeedInChunks(input, [&](std::string_view chunk) { peer.Feed(chunk); });
    peer.Finish();
  }
  freelocale(locale);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLines));
}

BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrtoldSnprintfBatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace luntram::bench

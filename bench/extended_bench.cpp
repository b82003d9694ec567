// The two extended arithmetic backends operation for operation, in one
// process on x86: the x87 backend's checked Add/Sub/Mul/Div (one instruction
// and a finiteness test) against the software arithmetic that the soft
// backend calls, with its fault test. Operands: prices, lots and pip
// distances of the ladder's magnitude.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "luntram/extended.h"
#include "luntram/soft_extended.h"

namespace luntram::bench {
namespace {

constexpr std::size_t kPairs = 1024;

// Each pair is held both as values and as bit patterns, so that neither side spends timed work on
// converting.
struct Operands {
  std::array<Extended, kPairs> a{};
  std::array<Extended, kPairs> b{};
  std::array<ExtendedBits, kPairs> a_bits{};
  std::array<ExtendedBits, kPairs> b_bits{};
};

const Operands& LadderOperands() {
  static const Operands operands = [] {
    Operands o;
    // A 64-bit congruential generator whose overflow wraps, so every run gets the same operands.
    // The draws below shift the low bits away, because the lowest bits of such a generator repeat
    // after short periods.
    std::uint64_t state = 0x9E3779B97F4A7C15;
    for (std::size_t i = 0; i < kPairs; ++i) {
      state = state * 6364136223846793005 + 1442695040888963407;
      const auto price = static_cast<long>(100000 + (state >> 40) % 100000);  // 1,00000 .. 1,99999
      // The added 1 keeps the lot above zero, so the division benchmarks meet no zero divisor. A
      // remainder of 127 gives 128 / 100 = 1,28.
      const auto lot = static_cast<long>(1 + (state >> 20) % 128);            // 0,01 .. 1,28
      o.a[i] = Div(Extended(price), Extended(100000));
      o.b[i] = Div(Extended(lot), Extended(100));
      o.a_bits[i] = BitsOf(o.a[i]);
      o.b_bits[i] = BitsOf(o.b[i]);
    }
    return o;
  }();
  return operands;
}

using BackendOperation = Extended (*)(Extended, Extended);
using SoftOperation = soft::Result (*)(ExtendedBits, ExtendedBits) noexcept;

void BM_Backend(benchmark::State& state, BackendOperation operation) {
  const Operands& o = LadderOperands();
  std::array<Extended, kPairs> results{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPairs; ++i) results[i] = operation(o.a[i], o.b[i]);
    // Exposing the array and clobbering memory make the compiler carry out the stores in each
    // iteration, so the loop cannot be dropped.
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPairs));
}

void BM_Soft(benchmark::State& state, SoftOperation operation) {
  const Operands& o = LadderOperands();
  std::array<ExtendedBits, kPairs> results{};
  unsigned faults = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kPairs; ++i) {
      const soft::Result result = operation(o.a_bits[i], o.b_bits[i]);
      // Faults are gathered with OR and tested once after the loop, which keeps a branch out of
      // the timed path; one faulting pair is enough to mark the run as an error.
      faults |= result.faults;
      results[i] = result.bits;
    }
    benchmark::DoNotOptimize(results.data());
    benchmark::ClobberMemory();
  }
  if (faults != 0) state.SkipWithError("an operand pair faulted");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPairs));
}

// Each operation is registered for both backends in turn, so that the two times stand next to each
// other in the report.
BENCHMARK_CAPTURE(BM_Backend, Add, &Add);
BENCHMARK_CAPTURE(BM_Soft, Add, &soft::Add);
BENCHMARK_CAPTURE(BM_Backend, Sub, &Sub);
BENCHMARK_CAPTURE(BM_Soft, Sub, &soft::Sub);
BENCHMARK_CAPTURE(BM_Backend, Mul, &Mul);
BENCHMARK_CAPTURE(BM_Soft, Mul, &soft::Mul);
BENCHMARK_CAPTURE(BM_Backend, Div, &Div);
BENCHMARK_CAPTURE(BM_Soft, Div, &soft::Div);

}  // namespace
}  // namespace luntram::bench

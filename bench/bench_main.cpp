/*
 * Sets up floating point and the decimal-comma separators before any benchmark runs, because the
 * ladder inputs are parsed with them.
 */
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

int main(int argc, char** argv) {
  luntram::InitFloatingPoint();
  luntram::SetRegionalSeparators(luntram::bench::CommaFormat());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// What the what-if ladder's extras cost per ladder, beside the window's
// command on the same inputs (the shipped defaults, Buy, 8 levels): the
// ladder with its cell texts, then with every money and margin figure and
// its text, the figures alone on a computed ladder, and the two files.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "luntram/ladder_command.h"
#include "luntram/ladder_risk.h"
#include "luntram/what_if_report.h"
#include "options.h"
#include "what_if_output.h"

namespace luntram::bench {
namespace {

LadderTexts DefaultBuy() { return {"1,30000", "0,01", "Buy", "50"}; }

// Every account option: all seven figures per level.
form::WhatIfPlan AccountPlan() {
  form::WhatIfPlan plan;
  RiskTerms terms;
  terms.leverage = Extended(100);
  terms.balance = Extended(10000);
  terms.commission = Extended(7);
  terms.swap = Extended(-2);
  terms.nights = Extended(3);
  plan.risk = terms;
  return plan;
}

void BM_WindowCommand(benchmark::State& state) {
  StoreWindow window("1,30000", "0,01", "Buy", "50");
  for (auto _ : state) {
    RunLadderCommand(window);
    benchmark::DoNotOptimize(window);
  }
}

// The same ladder through the what-if path, texts of the 24 cells included.
void BM_WhatIfLadder(benchmark::State& state) {
  form::WhatIfPlan plan;
  const LadderTexts inputs = DefaultBuy();
  for (auto _ : state) benchmark::DoNotOptimize(form::RunWhatIf(inputs, plan));
}

void BM_WhatIfLadderWithFigures(benchmark::State& state) {
  const form::WhatIfPlan plan = AccountPlan();
  const LadderTexts inputs = DefaultBuy();
  for (auto _ : state) benchmark::DoNotOptimize(form::RunWhatIf(inputs, plan));
}

// The figures' arithmetic alone, without texts.
void BM_FiguresOnly(benchmark::State& state) {
  const form::WhatIfPlan plan = AccountPlan();
  WhatIfLadder ladder;
  RunWhatIfLadder({"1,30000", "0,01", "Buy", "50"}, plan.shape, true, ladder);
  LadderRisk risk;
  for (auto _ : state) {
    ComputeLadderRisk(ladder, *plan.risk, risk);
    benchmark::DoNotOptimize(risk);
  }
}

void RenderForm(benchmark::State& state, cli::OutputForm form) {
  const form::WhatIfPlan plan = AccountPlan();
  const form::WhatIfReport report = form::RunWhatIf(DefaultBuy(), plan);
  for (auto _ : state) benchmark::DoNotOptimize(cli::RenderWhatIf(form, report, plan, false));
}

void BM_CsvFile(benchmark::State& state) { RenderForm(state, cli::OutputForm::Csv); }
void BM_OrdersFile(benchmark::State& state) { RenderForm(state, cli::OutputForm::Orders); }
void BM_JsonWithValues(benchmark::State& state) { RenderForm(state, cli::OutputForm::Json); }

BENCHMARK(BM_WindowCommand);
BENCHMARK(BM_WhatIfLadder);
BENCHMARK(BM_WhatIfLadderWithFigures);
BENCHMARK(BM_FiguresOnly);
BENCHMARK(BM_CsvFile);
BENCHMARK(BM_OrdersFile);
BENCHMARK(BM_JsonWithValues);

}  // namespace
}  // namespace luntram::bench

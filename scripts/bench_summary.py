#!/usr/bin/env python3
"""Prints the ratios of one scripts/bench round from its JSON results.

Google Benchmark pairs are compared on CPU time per iteration (the machine
may be shared, and each pair runs in one process); with repetitions, the
fastest repetition of each counts. Start-up compares the mean wall time of
luntram-ladder and /bin/true measured interleaved by hyperfine; the batch
process rate is a million sets over its user plus system time.
"""
import json
import os
import sys

PAIRS = [
    ("parse_bench", "ParseExtended vs strtold_l (prices)", "BM_ParseExtended/Prices",
     "BM_strtold_l/Prices"),
    ("format_bench", "FormatPrice vs snprintf %.5Lf", "BM_Format/FormatPrice",
     "BM_Format/snprintf_5Lf"),
    ("format_bench", "FormatLot vs snprintf %.15Lg", "BM_Format/FormatLot",
     "BM_Format/snprintf_15Lg"),
    ("command_bench", "ladder command vs strtold_l + snprintf", "BM_RunLadderCommand",
     "BM_StrtoldSnprintfCommand"),
    ("batch_bench", "batch of 1M lines vs strtold_l + snprintf", "BM_Batch",
     "BM_StrtoldSnprintfBatch"),
]
BATCH_LINES = 1000000


def fastest(path):
    """CPU time and items per second of each benchmark, fastest run."""
    with open(path) as f:
        data = json.load(f)
    best = {}
    for run in data["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration":
            continue
        name = run.get("run_name", run["name"])
        if name not in best or run["cpu_time"] < best[name]["cpu_time"]:
            best[name] = run
    return best


def main(results):
    print(f"{'figure':45} {'ours':>14} {'peer':>14} {'ratio':>7}")
    for program, label, ours_name, peer_name in PAIRS:
        runs = fastest(os.path.join(results, program + ".json"))
        ours, peer = runs[ours_name], runs[peer_name]
        unit = ours["time_unit"]
        print(f"{label:45} {ours['cpu_time']:11.1f} {unit:2} {peer['cpu_time']:11.1f} {unit:2}"
              f" {peer['cpu_time'] / ours['cpu_time']:6.2f}x")
        if program == "batch_bench":
            print(f"{'  batch ladders per second (CPU)':45} {ours['items_per_second']:14,.0f}"
                  f" {peer['items_per_second']:14,.0f}")
    with open(os.path.join(results, "startup.json")) as f:
        startup = json.load(f)["results"]
    true, ladder = startup[0], startup[1]
    print(f"{'start-up luntram-ladder vs /bin/true (mean)':45} {ladder['mean'] * 1e3:11.3f} ms"
          f" {true['mean'] * 1e3:11.3f} ms {ladder['mean'] / true['mean']:6.2f}x")
    print(f"{'start-up luntram-ladder vs /bin/true (median)':45}"
          f" {ladder['median'] * 1e3:11.3f} ms {true['median'] * 1e3:11.3f} ms"
          f" {ladder['median'] / true['median']:6.2f}x")
    with open(os.path.join(results, "batch-process.json")) as f:
        batch = json.load(f)["results"][0]
    cpu = batch["user"] + batch["system"]
    print(f"{'luntram-ladder --batch, 1M lines: sets/s (CPU)':45} {BATCH_LINES / cpu:14,.0f}"
          f"   wall {batch['mean']:.2f} s, CPU {cpu:.2f} s")


if __name__ == "__main__":
    main(sys.argv[1])

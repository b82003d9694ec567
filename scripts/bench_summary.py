#!/usr/bin/env python3
"""Prints the figures of scripts/bench as ratios to their peers, with goals.

Usage: bench_summary.py RESULTS_DIR [RESULTS_DIR...]: one folder per round.
Each round gets its table; with several rounds a last table gives the range
of each ratio over the rounds and says which figures fall short of their goal
in every round ("short"), in some ("mixed") or in none ("ok").

Google Benchmark pairs are compared on CPU time per iteration (the machine
may be shared, and each pair runs in one process); with repetitions, the
fastest repetition of each counts. Start-up compares the mean wall time of
luntram-ladder and /bin/true measured by hyperfine in one run; the batch
processes are compared on user plus system time, a million lines each.
"""
import json
import os
import sys

BATCH_LINES = 1000000

# (label, program, ours, reference, kind, goal). kind "faster": the ratio
# is reference time / our time and must reach the goal; "slower": our time /
# reference time, which must stay within it.
PAIRS = [
    ("ParseExtended vs strtold_l (prices)", "parse_bench", "BM_ParseExtended/Prices",
     "BM_strtold_l/Prices", "faster", 1.0),
    ("FormatPrice x32 vs snprintf %.5Lf", "format_bench", "BM_Format/FormatPrice",
     "BM_Format/snprintf_5Lf", "faster", 8.0),
    ("FormatLot x16 vs snprintf %.15Lg", "format_bench", "BM_Format/FormatLot",
     "BM_Format/snprintf_15Lg", "faster", 8.0),
    ("command vs strtold_l + arithmetic + snprintf", "command_bench", "BM_RunLadderCommand",
     "BM_StrtoldSnprintfCommand", "faster", 5.0),
    ("command vs its naive floor", "command_bench", "BM_RunLadderCommand",
     "BM_NaiveFloorCommand", "slower", 1.4),
    ("--batch 1M lines in process vs C peer", "batch_bench", "BM_Batch",
     "BM_StrtoldSnprintfBatch", "faster", 5.0),
]


def fastest(path):
    """Each benchmark's fastest run."""
    with open(path) as f:
        data = json.load(f)
    best = {}
    for run in data["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or "error_occurred" in run:
            continue
        name = run.get("run_name", run["name"])
        if name not in best or run["cpu_time"] < best[name]["cpu_time"]:
            best[name] = run
    return best


def time_text(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= scale or unit == "ns":
            return f"{seconds / scale:.4g} {unit}"


UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(run):
    return run["cpu_time"] * UNIT_SECONDS[run["time_unit"]]


def load_json(results, name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def figures(results):
    """(label, ours seconds, reference seconds, ratio, kind, goal) of one round."""
    rows = []
    runs = {}
    for label, program, ours_name, ref_name, kind, goal in PAIRS:
        if program not in runs:
            runs[program] = fastest(os.path.join(results, program + ".json"))
        ours, ref = runs[program].get(ours_name), runs[program].get(ref_name)
        if ours is None or ref is None:
            rows.append((label, None, None, None, kind, goal))
            continue
        o, r = seconds(ours), seconds(ref)
        rows.append((label, o, r, r / o if kind == "faster" else o / r, kind, goal))
        if program == "batch_bench":
            rate = BATCH_LINES / o
            rows.append(("--batch in process: ladders per second", rate, None, rate, "rate",
                         1.5e6))
    arithmetic = runs["command_bench"].get("BM_LadderArithmeticOnly")
    if arithmetic is not None:
        floor = runs["command_bench"].get("BM_NaiveFloorCommand")
        rows.append(("  (floor's arithmetic alone; floor)", seconds(arithmetic),
                     seconds(floor) if floor else None, None, "info", None))
    soft = load_json(results, "command_soft.json")
    if soft is not None:
        s = min(seconds(b) for b in soft["benchmarks"] if b["name"] == "BM_RunLadderCommand")
        x = seconds(runs["command_bench"]["BM_RunLadderCommand"])
        rows.append(("command: software arithmetic vs x87", s, x, s / x, "slower", 1.5))
    batch = load_json(results, "batch-process.json")
    if batch is not None:
        cpu = [r["user"] + r["system"] for r in batch["results"]]
        if len(cpu) == 2:
            rows.append(("--batch 1M lines as processes vs C peer", cpu[0], cpu[1],
                         cpu[1] / cpu[0], "faster", 5.0))
    startup = load_json(results, "startup.json")
    if startup is not None:
        true, ladder = startup["results"][0], startup["results"][1]
        rows.append(("start-up vs /bin/true (mean wall)", ladder["mean"], true["mean"],
                     ladder["mean"] / true["mean"], "slower", 1.1))
    return rows


def meets(ratio, kind, goal):
    if ratio is None or goal is None:
        return None
    return ratio <= goal if kind == "slower" else ratio >= goal


def goal_text(kind, goal):
    if goal is None:
        return ""
    if kind == "rate":
        return f">= {goal / 1e6:.1f} M/s"
    return f"{'<=' if kind == 'slower' else '>='} {goal:g}x"


def print_round(title, rows):
    print(title)
    print(f"  {'figure':46} {'ours':>11} {'peer':>11} {'ratio':>8}  {'goal':10} verdict")
    for label, ours, ref, ratio, kind, goal in rows:
        if kind == "rate":
            print(f"  {label:46} {ours:9,.0f}/s {'':>11} {'':>8}  {goal_text(kind, goal):10}"
                  f" {'ok' if meets(ratio, kind, goal) else 'SHORT'}")
            continue
        o = time_text(ours) if ours is not None else "-"
        r = time_text(ref) if ref is not None else "-"
        q = f"{ratio:7.2f}x" if ratio is not None else ""
        m = meets(ratio, kind, goal)
        verdict = "" if m is None else ("ok" if m else "SHORT")
        print(f"  {label:46} {o:>11} {r:>11} {q:>8}  {goal_text(kind, goal):10} {verdict}")


def cpu_model():
    fields = {}
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if not line.strip():
                    break
                key, _, value = line.partition(":")
                fields[key.strip()] = value.strip()
    except OSError:
        return "unknown CPU"
    return (f"{fields.get('model name', 'unknown CPU')} (family {fields.get('cpu family', '?')},"
            f" model {fields.get('model', '?')}), {os.cpu_count()} logical CPUs")


def main(folders):
    print(f"CPU: {cpu_model()}")
    rounds = [figures(folder) for folder in folders]
    for number, rows in enumerate(rounds, 1):
        print_round(f"round {number} of {len(rounds)} ({folders[number - 1]})", rows)
    if len(rounds) < 2:
        return
    print(f"all {len(rounds)} rounds: the range of each ratio")
    print(f"  {'figure':46} {'ratio range':>17}  {'goal':10} verdict")
    for index, (label, _, _, _, kind, goal) in enumerate(rounds[0]):
        ratios = [rows[index][3] for rows in rounds if rows[index][3] is not None]
        if not ratios:
            continue
        low, high = min(ratios), max(ratios)
        results = [meets(r, kind, goal) for r in ratios]
        verdict = "ok" if all(results) else "SHORT" if not any(results) else "mixed"
        if kind == "rate":
            span = f"{low / 1e6:.2f}-{high / 1e6:.2f} M/s"
        else:
            span = f"{low:.2f}-{high:.2f}x"
        print(f"  {label:46} {span:>17}  {goal_text(kind, goal):10} {verdict}")


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env bash
# luntram-ladder.exe writing to a console rather than a pipe: Wine gives a
# program on a terminal a console, so the program runs under script(1). The
# Cyrillic text must come back intact whatever the console's code page.
#   console_test.sh <wine64> <luntram-ladder.exe>
set -euo pipefail
wine=$1 program=$2

# Wine draws the console with cursor controls; only the characters count.
run_on_terminal() {
  local command
  printf -v command '%q ' "$wine" "$program" "$@"
  script -qec "$command" /dev/null </dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

out=$(run_on_terminal --entry 'ёжик' --lot 0,01 --direction Buy --pips 50 \
  --decimal-separator , || true)
grep -qF "'ёжик' is not a valid floating point value." <<<"$out" ||
  fail "the error text lost its Cyrillic letters: $out"

out=$(run_on_terminal --lot 0,01 --direction Buy --pips 50 --decimal-separator , \
  --thousand-separator $'\u00a0' --entry 1234,5)
grep -qF "Цена открытия" <<<"$out" || fail "the header lost its Cyrillic letters: $out"
grep -qF $'1\u00a0234,50000' <<<"$out" || fail "the no-break space separator was lost: $out"
echo "console output intact"

#!/usr/bin/env bash
# The manual pages as man(1) formats them: no warning from the formatter
# (as lintian runs it), the right name and section, and in luntram-ladder(1)
# every option of --help.
# Usage: manual_page_test.sh MANUAL_DIR VERSION PAGE... -- PROGRAM...
set -uo pipefail
dir=$1
version=$2
shift 2
pages=()
while [ "$1" != "--" ]; do pages+=("$1"); shift; done
shift
source "$(dirname "$0")/help_options.sh"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for page in "${pages[@]}"; do
  file="$dir/$page.1.gz"
  [ -f "$file" ] || { fail "no $file"; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page(1): the formatter warns: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>&1 | col -bx)
  head -n1 <<<"$text" | grep -qE "^$page\(1\) +User Commands +$page\(1\)$" ||
    fail "$page(1): header is '$(head -n1 <<<"$text")'"
  tail -n1 <<<"$text" | grep -qF "luntram $version" || fail "$page(1): footer lacks version $version"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$page(1): no section $section"
  done
  # whatis and apropos read the NAME line through lexgrog.
  lexgrog "$file" | grep -qF "\"$page - " || fail "$page(1): lexgrog reads no NAME: $(lexgrog "$file")"
  if [ "$page" = luntram-ladder ]; then
    for option in $(help_options "$@"); do
      grep -qE -- "^ +$option( |$)" <<<"$text" || fail "$page(1) does not describe $option"
    done
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures manual page check(s) failed" >&2; exit 1; }
echo "manual pages ${pages[*]}: formatted without warnings"

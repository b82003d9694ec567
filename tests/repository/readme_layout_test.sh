#!/usr/bin/env bash
# Every top-level folder of the repository has its row in the README's
# Layout table (a first cell such as `ladder/`), and every folder the table
# names exists, so that the table cannot fall behind the tree.
# Usage: readme_layout_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  folders=$(git ls-files | grep / | cut -d/ -f1 | sort -u)
else
  folders=$(find . -mindepth 1 -maxdepth 1 -type d ! -name .git ! -name 'build*' -printf '%f\n' | sort)
fi
# The table's rows from the "## Layout" heading to the next heading; a
# first cell may name several folders (`packaging/`, `cmake/`).
rows=$(awk '/^## Layout$/ { inside = 1; next } /^## / { inside = 0 } inside && /^\| `/' README.md |
  cut -d'|' -f2)
named=$(grep -oE '`[^`/ ]+/' <<<"$rows" | tr -d '`/' | sort -u)
failures=0
for folder in $folders; do
  grep -qxF "$folder" <<<"$named" || { echo "FAIL: README's Layout has no row for $folder/" >&2; failures=$((failures + 1)); }
done
for folder in $named; do
  [ -d "$folder" ] || { echo "FAIL: README's Layout names $folder/, which does not exist" >&2; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "README's Layout: a row for each of the $(wc -l <<<"$folders") top-level folders"

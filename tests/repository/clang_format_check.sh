#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format
# makes of it with the repository's .clang-format, and names the file and
# line. The files are git's when the tree is a clone, else every .cpp and
# .h outside the build folders.
# Usage: clang_format_check.sh CLANG_FORMAT SOURCE_DIR
set -uo pipefail
clang_format=$1
cd "$2" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -path './.git' -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
fi
[ ${#files[@]} -gt 50 ] || { echo "FAIL: found only ${#files[@]} C++ files" >&2; exit 1; }
"$clang_format" --dry-run --Werror "${files[@]}" || {
  echo "FAIL: format these files with: clang-format -i FILE..." >&2
  exit 1
}
echo "clang-format: ${#files[@]} files as formatted"

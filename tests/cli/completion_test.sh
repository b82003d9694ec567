#!/usr/bin/env bash
# The shell completions of luntram-ladder, each in its shell: bash and fish
# asked for completions as a user's Tab asks, zsh's completion script read and
# checked for syntax. Every one offers exactly the options of --help, and
# Buy and Sell after --direction.
# Usage: completion_test.sh COMPLETIONS_DIR PROGRAM...
set -uo pipefail
dir=$1
shift
source "$(dirname "$0")/help_options.sh"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
same_list() {  # what expected actual
  diff -u <(echo "$2") <(echo "$3") >&2 || fail "$1 differs from the list on the left"
}

options=$(help_options "$@")
[ "$(wc -l <<<"$options")" -ge 10 ] || fail "--help names too few options: $options"

# bash: the completion function over the words typed so far, as readline
# calls it; the last word is the one being completed.
bash_complete() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           _luntram_ladder; printf "%s\n" "${COMPREPLY[@]}"' _ "$dir/luntram-ladder.bash" "$@" |
    sed '/^$/d' | sort
}
same_list "bash: options after --" "$options" "$(bash_complete luntram-ladder --)"
same_list "bash: options after a value" "$options" \
  "$(bash_complete luntram-ladder --lot 0,01 --)"
same_list "bash: --t" "$(grep -- '^--t' <<<"$options")" "$(bash_complete luntram-ladder --t)"
same_list "bash: directions" $'Buy\nSell' "$(bash_complete luntram-ladder --direction '')"
same_list "bash: direction S" "Sell" "$(bash_complete luntram-ladder --tsv --direction S)"
same_list "bash: a free value" "" "$(bash_complete luntram-ladder --entry '')"
bash -c 'source "$1"; complete -p luntram-ladder' _ "$dir/luntram-ladder.bash" |
  grep -q -- '-F _luntram_ladder luntram-ladder$' || fail "bash: no completion registered"

if command -v fish >/dev/null; then
  fish_complete() {
    fish --no-config -c "source '$dir/luntram-ladder.fish'; complete -C '$1'" | cut -f1 | sort
  }
  same_list "fish: options after --" "$options" "$(fish_complete 'luntram-ladder --')"
  same_list "fish: directions" $'Buy\nSell' "$(fish_complete 'luntram-ladder --direction ')"
  same_list "fish: a free value" "" "$(fish_complete 'luntram-ladder --lot ')"
else
  fail "fish is not installed (Debian package fish)"
fi

# zsh completes only inside its line editor; its completion script is checked
# for syntax, for the options it names and for the directions.
zsh_file="$dir/_luntram-ladder"
if command -v zsh >/dev/null; then
  zsh -n "$zsh_file" || fail "zsh: $zsh_file does not parse"
else
  fail "zsh is not installed (Debian package zsh)"
fi
head -n1 "$zsh_file" | grep -qx '#compdef luntram-ladder' || fail "zsh: no #compdef line"
zsh_options=$(grep -oE "^  '(\([^)]*\))?--[a-z-]+" "$zsh_file" | grep -oE -- '--[a-z-]+$' | sort -u)
same_list "zsh: options" "$options" "$zsh_options"
grep -qF -- "'--direction=[" "$zsh_file" && grep -qF ':(Buy Sell)' "$zsh_file" ||
  fail "zsh: --direction does not offer Buy and Sell"

[ "$failures" -eq 0 ] || { echo "$failures completion check(s) failed" >&2; exit 1; }
echo "completions: bash, fish and zsh offer the $(wc -l <<<"$options") options of --help"

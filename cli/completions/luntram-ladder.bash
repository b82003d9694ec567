# bash completion for luntram-ladder: its options, and the two directions
# after --direction. Values of the other options are free text, so nothing
# (not even file names) is offered for them.
_luntram_ladder() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=
  [ "$COMP_CWORD" -gt 0 ] && previous=${COMP_WORDS[COMP_CWORD - 1]}
  local options="--entry --lot --direction --pips --decimal-separator --thousand-separator
    --levels --multiplier --step --contract --leverage --balance --commission --swap --nights
    --rate --stop-out --tsv --json --trace --csv --bom --orders --digits --lot-step --batch
    --help --version"
  case $previous in
    --direction)
      mapfile -t COMPREPLY < <(compgen -W "Buy Sell" -- "$current")
      return
      ;;
    --entry | --lot | --pips | --decimal-separator | --thousand-separator | --levels | \
      --multiplier | --step | --contract | --leverage | --balance | --commission | --swap | \
      --nights | --rate | --stop-out | --digits | --lot-step)
      COMPREPLY=()
      return
      ;;
  esac
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
}
complete -F _luntram_ladder luntram-ladder

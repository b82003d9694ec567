# Sourced: help_options PROGRAM prints the long options that PROGRAM --help
# describes, one a line, sorted: the list that the completions and the
# manual page must match, so that a new option cannot be left out of them.
help_options() {
  "$@" --help | grep -oE '^  --[a-z][a-z-]*' | sed 's/^ *//' | sort -u
}

# A private X display for the window tests. Sourced by their scripts.

# Starts Xvfb on a free display with one screen of GEOMETRY (1024x768x24);
# its log and display number go to DIR. Sets xvfb_pid and exports DISPLAY;
# returns 1 with the log on standard error when no display comes up.
luntram_start_xvfb() {
  local dir=$1 geometry=$2 number
  # Xvfb picks a free display number and writes it to the descriptor. The
  # file is emptied first: the redirection below happens in the background
  # job, and a number left by an earlier run would be read before it.
  : >"$dir/display"
  # Without -noreset the server resets whenever its last client leaves, and
  # the reset closes every connection still in its setup: a program that
  # connects while a short-lived client (the accessibility bus launcher,
  # xdotool, xprop) leaves is refused its display.
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$dir/display" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  number=$(head -n1 "$dir/display")
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$number"
}

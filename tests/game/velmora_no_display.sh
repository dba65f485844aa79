#!/usr/bin/env bash
# Starts the game as a player would where no display can be opened: with
# DISPLAY unset, or naming a display no X server answers, and no video
# driver asked for. It must end within seconds, say why no window came and
# exit with a failure, rather than run where nobody can see it.
set -u
game=$1
output=$(mktemp)
trap 'rm -f "$output"' EXIT

failures=0
for display in "" ":1999"; do
  if [ -n "$display" ]; then
    environment=(DISPLAY="$display")
  else
    environment=(-u DISPLAY)
  fi
  # SIGKILL after the grace period: SDL turns SIGTERM into a quit request.
  timeout -k 5 20 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "${environment[@]}" "$game" >"$output" 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "DISPLAY '${display}': the game ended with status $status (timed out: 124 or 137):"
    cat "$output"
    failures=$((failures + 1))
  elif ! grep -q "No display could be opened" "$output" || ! grep -q "scripts/play.sh" "$output" ||
       { [ -n "$display" ] && ! grep -qF "DISPLAY is \"$display\"" "$output"; }; then
    echo "DISPLAY '${display}': the game failed (status $status) without saying why:"
    cat "$output"
    failures=$((failures + 1))
  else
    echo "DISPLAY '${display}': status $status"
    cat "$output"
  fi
done
[ "$failures" -eq 0 ]

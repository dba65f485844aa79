#!/usr/bin/env bash
# Starts the game through play.sh's launcher where it cannot open the display
# it is given: none, or a DISPLAY no X server answers. The launcher must say
# so and run the game on a virtual screen, where it plays until asked to stop,
# rather than pass it a display on which it stops at once.
set -u
launcher=$1
game=$2
output=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -f "$output"; rmdir "$runtime"' EXIT

failures=0
for display in "" ":1999"; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER \
    XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=tty ${display:+DISPLAY="$display"} \
    "$launcher" "$game" >"$output" 2>&1 &
  launcher_pid=$!
  sleep 5
  # The launcher has become xvfb-run, whose children are the screen and the game.
  game_pid=$(pgrep -P "$launcher_pid" -x "$(basename "$game")")
  if [ -z "$game_pid" ]; then
    wait "$launcher_pid"
    echo "DISPLAY '${display}': the game did not play on a virtual screen (status $?):"
    cat "$output"
    failures=$((failures + 1))
    continue
  fi
  # Asked to stop as a desktop would; xvfb-run then closes its screen.
  kill -TERM "$game_pid"
  wait "$launcher_pid"
  status=$?
  if [ "$status" -ne 0 ] || ! grep -q "running on a virtual X screen" "$output"; then
    echo "DISPLAY '${display}': the launcher ended with status $status:"
    cat "$output"
    failures=$((failures + 1))
  else
    echo "DISPLAY '${display}': $(head -n 1 "$output")"
  fi
done
[ "$failures" -eq 0 ]

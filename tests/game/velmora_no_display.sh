#!/usr/bin/env bash
# Starts the game as a player would where no display can be opened, with no
# video driver asked for: DISPLAY unset, naming a display no X server answers,
# and naming one whose X server refuses the game (it lacks the authority). It
# must end within seconds, say why no window came and exit with a failure,
# rather than run where nobody can see it.
#
# The game sees no other screen of the machine the test runs on: no Wayland
# compositor (an empty runtime folder of its own), and no graphics card for
# SDL's KMSDRM driver; where this user may open one, the test is skipped.
set -u
game=$1
source "$(dirname "$0")/../support/own_x_server.sh"
skipped=77

for card in /dev/dri/card*; do
  if [ -e "$card" ] && (: <>"$card") 2>/dev/null; then
    echo "Skipped: SDL's KMSDRM driver could show the game on $card, which this user may open."
    exit "$skipped"
  fi
done

output=$(mktemp)
runtime=$(mktemp -d)
authority=$(mktemp)
server=""
trap '[ -n "$server" ] && kill "$server"; rm -f "$output" "$authority"; rmdir "$runtime"' EXIT

# An X server that lets in only the holders of a cookie the game is not given.
xauth -f "$authority" add :0 . "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')" 2>/dev/null
start_own_x_server -auth "$authority"
refusing_started=$?
refusing=$server_display

failures=0
# The display, and what the game must say of it.
expect_failure() {
  local display=$1 says=$2
  # SIGKILL after the grace period: SDL turns SIGTERM into a quit request.
  timeout -k 5 20 env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u WAYLAND_SOCKET \
    XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=tty XAUTHORITY=/nonexistent ${display:+DISPLAY="$display"} \
    "$game" >"$output" 2>&1
  local status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "DISPLAY '${display}': the game ended with status $status (timed out: 124 or 137):"
    cat "$output"
    failures=$((failures + 1))
  elif ! grep -q "No display could be opened" "$output" || ! grep -q "scripts/play.sh" "$output" ||
       ! grep -qF "$says" "$output"; then
    echo "DISPLAY '${display}': the game failed (status $status) without saying \"$says\":"
    cat "$output"
    failures=$((failures + 1))
  else
    echo "DISPLAY '${display}': status $status"
    cat "$output"
  fi
}

expect_failure "" "DISPLAY is not set"
expect_failure ":1999" "DISPLAY is \":1999\", but no X server answers there"
if [ "$refusing_started" -eq 0 ]; then
  expect_failure "$refusing" "DISPLAY is \"$refusing\", where an X server answers but refused the game"
else
  echo "The refusing X server did not start."
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]

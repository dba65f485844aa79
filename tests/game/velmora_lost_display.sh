#!/usr/bin/env bash
# Plays the game on an X server of its own and stops that server under it, as
# when a desktop session ends or the virtual screen of play.sh goes first. The
# game must end within seconds with a failure and say why, rather than wait
# on the dead connection for ever.
set -u
game=$1
source "$(dirname "$0")/../support/own_x_server.sh"
output=$(mktemp)
server=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -f "$output"
}
trap cleanup EXIT

if ! start_own_x_server -screen 0 1024x768x24; then
  echo "The X server did not start."
  exit 1
fi
display=$server_display

DISPLAY=$display SDL_VIDEODRIVER=x11 "$game" >"$output" 2>&1 &
pid=$!
# Until the game's window is up, then a while into the game.
for _ in $(seq 1 600); do
  xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"Velmora"' && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"Velmora"'; then
  echo "The game did not open its window:"
  cat "$output"
  exit 1
fi
sleep 2

kill "$server"
wait "$server" 2>/dev/null
server=""
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "The game still ran 10 seconds after its display went away:"
  cat "$output"
  exit 1
fi
wait "$pid"
status=$?
pid=""
cat "$output"
if [ "$status" -eq 0 ]; then
  echo "The game ended with status 0 when its display went away."
  exit 1
fi
grep -qF "The connection to the display \"$display\" was lost" "$output"

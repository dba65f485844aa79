#!/usr/bin/env bash
# Starts the game as a player does, lets it run three seconds, asks it to
# stop as a desktop session would (SIGTERM, which SDL turns into a quit
# request) and expects the frame loop to end cleanly.
set -u
game=$1
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$game" >"$output" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "The game ended on its own with status $? before it was asked to:"
  cat "$output"
  exit 1
fi

kill -TERM "$pid"
wait "$pid"
status=$?
cat "$output"
if [ "$status" -ne 0 ]; then
  echo "The game exited with status $status."
  exit 1
fi

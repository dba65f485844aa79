#!/usr/bin/env bash
# Starts the demo, waits until its window is open, asks it to stop as a
# desktop session would (SIGTERM, which SDL turns into a quit request) and
# expects the frame loop to end cleanly.
set -u
demo=$1
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$demo" >"$output" 2>&1 &
pid=$!
for _ in $(seq 1 400); do
  grep -q "window open" "$output" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q "window open" "$output"; then
  echo "The demo did not open its window:"
  cat "$output"
  kill -9 "$pid" 2>/dev/null
  exit 1
fi

kill -TERM "$pid"
wait "$pid"
status=$?
cat "$output"
if [ "$status" -ne 0 ]; then
  echo "The demo exited with status $status."
  exit 1
fi
grep -q "window open, 1024 x 768" "$output" && grep -q "frames" "$output"

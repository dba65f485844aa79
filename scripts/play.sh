#!/usr/bin/env bash
# Builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DQUARROW_BUILD_TESTS=OFF -DQUARROW_BUILD_BENCHMARKS=OFF
cmake --build build/release -j"$(nproc)"

program=build/release/game/velmora
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
echo "No display found: running on a virtual X screen (close with Ctrl+C)."
QUARROW_HEADLESS=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$@"

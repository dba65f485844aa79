#!/usr/bin/env bash
# Builds the game and runs it, on a virtual X screen where no display can be
# opened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DQUARROW_BUILD_TESTS=OFF -DQUARROW_BUILD_BENCHMARKS=OFF
cmake --build build/release -j"$(nproc)"

exec scripts/run-on-display.sh build/release/game/velmora "$@"

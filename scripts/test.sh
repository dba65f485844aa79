#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: the normal build, and
# one without the memory pool under AddressSanitizer and UBSan, so that every
# block is seen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QUARROW_HEADLESS=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j"$jobs"
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    ctest --test-dir "$dir" --output-on-failure --timeout 300 -j"$jobs"
}

run_suite build/tests
run_suite build/tests-asan -DQUARROW_MEMORY_POOL=OFF -DQUARROW_SANITIZE=ON -DQUARROW_BUILD_BENCHMARKS=OFF

# Every reader of outside bytes, fuzzed briefly over its regression inputs.
scripts/fuzz.sh 15

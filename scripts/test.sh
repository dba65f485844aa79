#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: the normal build
# (optimised, without debug information, which only slows the build), and a
# clang build without the memory pool under AddressSanitizer and UBSan, so
# that every block is seen. That second build also holds the fuzz targets,
# which then run briefly over their regression inputs. Both compile each
# target's files in batches (unity builds), which parse the shared headers
# once a batch; a file whose local names clash with a neighbour's is marked to
# compile alone in its CMakeLists. A warning in our own code fails both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QUARROW_HEADLESS=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# Tests labelled "long" (the full playthrough) run only on request:
# ctest -L long.
run_tests() {
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    ctest --test-dir "$1" --output-on-failure --timeout 900 -j"$jobs" -LE long
}

cmake -S . -B build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON -DQUARROW_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build build/tests -j"$jobs"
run_tests build/tests

scripts/sanitize-build.sh
run_tests build/sanitize

# Every reader of outside bytes: its fuzz target over its regression inputs.
# Fuzzing for new inputs is `scripts/fuzz.sh [seconds]`, outside CI, whose
# result must not depend on what a random search meets.
scripts/fuzz.sh 0

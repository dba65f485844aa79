#!/usr/bin/env bash
# Configures build/sanitize: clang under AddressSanitizer and UBSan, without
# the memory pool so that every block is seen. One build serves the second
# run of the test suite and the fuzz targets' regression inputs. For fuzzing
# itself, QUARROW_SANITIZE_BUILD names another folder and
# QUARROW_FUZZ_COVERAGE=ON instruments every library for libFuzzer's
# coverage (scripts/fuzz.sh does both), which would slow the tests.
# Warnings in our own code are errors, as in the tests' GCC build.
# Builds the targets named, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${QUARROW_BUILD_JOBS:-$(nproc)}
build=${QUARROW_SANITIZE_BUILD:-build/sanitize}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DQUARROW_SANITIZE=ON -DQUARROW_BUILD_FUZZERS=ON -DQUARROW_FUZZ_COVERAGE="${QUARROW_FUZZ_COVERAGE:-OFF}" -DQUARROW_BUILD_TESTS=ON \
  -DQUARROW_BUILD_BENCHMARKS=OFF -DQUARROW_MEMORY_POOL=OFF -DQUARROW_WARNINGS_AS_ERRORS=ON >/dev/null
if [ $# -eq 0 ]; then
  cmake --build "$build" -j"$jobs"
else
  cmake --build "$build" -j"$jobs" --target "$@"
fi

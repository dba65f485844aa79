#!/usr/bin/env bash
# Configures build/sanitize: clang under AddressSanitizer and UBSan, without
# the memory pool so that every block is seen, every library instrumented for
# libFuzzer's coverage. One build serves the second run of the test suite and
# the fuzz targets. Builds the targets named, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${QUARROW_BUILD_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DQUARROW_SANITIZE=ON -DQUARROW_BUILD_FUZZERS=ON -DQUARROW_BUILD_TESTS=ON \
  -DQUARROW_BUILD_BENCHMARKS=OFF -DQUARROW_MEMORY_POOL=OFF >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build/sanitize -j"$jobs"
else
  cmake --build build/sanitize -j"$jobs" --target "$@"
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (see sanitize-build.sh) and runs
# each for the given number of seconds (default 15; 0 runs only the
# regression inputs), first over its regression inputs in
# fuzz/regressions/<target>/. Fuzzing builds in build/fuzz, every library
# instrumented for coverage; the regression inputs alone run from
# build/sanitize, which the tests share.
# Corpora grow under build/fuzz/corpus/.
# QUARROW_FUZZ_JOBS bounds the build jobs and the targets run side by side
# (default: one per core); QUARROW_FUZZ_DETECT_LEAKS=0 stops the timed runs
# (not the regression inputs) from failing on leaks; further arguments name
# the targets to run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Some targets run a whole game, whose renderer needs a display.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

seconds=${1:-15}
shift || true
jobs=${QUARROW_FUZZ_JOBS:-$(nproc)}
leaks=${QUARROW_FUZZ_DETECT_LEAKS:-1}
if [ "$seconds" -eq 0 ]; then
  build=build/sanitize coverage=OFF
else
  build=build/fuzz coverage=ON
fi
export QUARROW_HEADLESS=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export ASAN_OPTIONS=detect_leaks=$leaks UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_Fuzz.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
  done
fi
[ ${#targets[@]} -eq 0 ] && { echo "No fuzz targets."; exit 0; }
QUARROW_BUILD_JOBS=$jobs QUARROW_SANITIZE_BUILD=$build QUARROW_FUZZ_COVERAGE=$coverage \
  scripts/sanitize-build.sh "${targets[@]}"

run_target() {
  local name=$1 seconds=$2 build=$3 leaks=$4
  local corpus=$build/corpus/$name regressions=fuzz/regressions/$name
  mkdir -p "$corpus"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$name" -runs=0 "$regressions"/* >"$build/$name.regressions.log" 2>&1 \
      || { echo "FAILED regressions: $name"; tail -40 "$build/$name.regressions.log"; return 1; }
  fi
  if [ "$seconds" -eq 0 ]; then
    echo "checked $name: its regression inputs"
    return 0
  fi
  "$build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -detect_leaks="$leaks" \
      -artifact_prefix="$build/$name-" "$corpus" >"$build/$name.log" 2>&1 \
    || { echo "FAILED: $name"; tail -60 "$build/$name.log"; return 1; }
  echo "fuzzed $name: $(grep -o 'Done [0-9]* runs' "$build/$name.log" | tail -1)"
}
export -f run_target

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c "run_target {} $seconds $build $leaks"

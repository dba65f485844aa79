#!/usr/bin/env bash
# Rewrites the scenarios' golden files (tests/scenarios/golden/) from a run
# of the normal build, then prints what changed for review. Every new scene
# node draws from the random generator, so the goldens move whenever object
# creation changes. Usage: scripts/renew-goldens.sh [build dir] [ctest regex]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/tests}
regex=${2:-}

cmake --build "$build" -j"$(nproc)" --target scenario_tests
export QUARROW_HEADLESS=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 LP_NUM_THREADS=0
# A scenario whose checks fail still writes its golden; its failure shows
# here and in the exit status.
status=0
QUARROW_RENEW_GOLDENS=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  ctest --test-dir "$build" -L scenario ${regex:+-R "$regex"} --output-on-failure -j"$(nproc)" || status=$?

git --no-pager diff --stat -- tests/scenarios/golden
git --no-pager diff -- tests/scenarios/golden
git status --short -- tests/scenarios/golden
exit $status

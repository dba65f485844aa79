#!/usr/bin/env bash
# Compiles every source of the libraries, the programs and the tools for
# arm64 with Debian's cross compiler, each file on its own with the flags and
# include folders of the normal build (build/cross-arm64 only lists them):
# the tree must build for processors without SSE. Nothing is linked or run.
# The dependencies' headers are the ones the build reads: the cross compiler
# looks in /usr/include after its own arm64 system headers.
# Names each file that fails and exits non-zero when any does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
packages=(g++-aarch64-linux-gnu jq)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
fi

root=$(pwd)
build=build/cross-arm64
jobs=${QUARROW_BUILD_JOBS:-$(nproc)}

# SDL2 and Lua keep a configuration header in the multiarch folder, which
# the x86 one cannot stand in for. Installing their arm64 -dev packages would
# pull in and upgrade half the system, so the arm64 .debs of the installed
# versions are only unpacked into the build folder.
multiarch="$root/$build/arm64-packages"
if [ ! -d "$multiarch/usr/include/aarch64-linux-gnu" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -q
  fi
  rm -rf "$multiarch"
  mkdir -p "$multiarch/debs"
  for package in libsdl2-dev liblua5.1-0-dev; do
    version=$(dpkg-query -W -f='${Version}' "$package:amd64")
    (cd "$multiarch/debs" && apt-get download -q "$package:arm64=$version")
  done
  for deb in "$multiarch"/debs/*.deb; do
    dpkg-deb -x "$deb" "$multiarch"
  done
fi

# No unity build: each file must compile alone.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DQUARROW_BUILD_TESTS=OFF -DQUARROW_BUILD_BENCHMARKS=OFF >/dev/null

logs="$root/$build/arm64-logs"
rm -rf "$logs"
mkdir -p "$logs"

# Each command of the build's own sources, with the cross compiler in place
# of the host's, the arm64 multiarch headers beside its own and the object
# thrown away: directory, file and command, NUL-separated.
jq -j --arg root "$root/" --arg build "$root/$build/" --arg headers "$multiarch/usr/include/aarch64-linux-gnu" '
  .[] | select((.file | startswith($root)) and (.file | startswith($build) | not))
  | .directory, "\u0000", .file, "\u0000",
    (.command | sub("^[^ ]+ "; "aarch64-linux-gnu-g++ -isystem \($headers) ")
              | sub(" -o [^ ]+ "; " -o /dev/null ")), "\u0000"' \
  "$build/compile_commands.json" >"$logs/commands"

compile() {
  local directory=$1 file=$2 command=$3
  local log="$logs/$(echo "$file" | tr / _).log"
  if ! (cd "$directory" && eval "$command") >"$log" 2>&1; then
    echo "$file" >"$log.failed"
  fi
}
export -f compile
export logs

xargs -0 -n 3 -P "$jobs" bash -c 'compile "$@"' _ <"$logs/commands"

total=$(tr -cd '\0' <"$logs/commands" | wc -c)
total=$((total / 3))
failed=0
for marker in "$logs"/*.failed; do
  [ -e "$marker" ] || continue
  failed=$((failed + 1))
  echo "FAILED: $(sed "s|^$root/||" "$marker")"
  # The first errors say why.
  grep -m 3 "error:" "${marker%.failed}" | sed 's/^/    /' || true
done
echo "arm64: $((total - failed)) files compiled, $failed failed"
[ "$failed" -eq 0 ]

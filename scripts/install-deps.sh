#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; does
# nothing when they are all present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  liblua5.1-0-dev libopenal-dev libvorbis-dev libogg-dev
  libsdl2-ttf-dev fonts-dejavu-core libbox2d-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"

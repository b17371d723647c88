#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already there. With --fuzz, also clang and its libFuzzer
# runtime for the fuzz targets (scripts/fuzz.sh).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite qt6-image-formats-plugins qt6-qpa-plugins
  libyaml-cpp-dev
  mdbtools-dev mdbtools
  libpq-dev postgresql
  libgl-dev fonts-dejavu-core
  xvfb xauth
  openbox dbus at-spi2-core python3-pyatspi xdotool
  desktop-file-utils appstream
)
if [ "${1:-}" = "--fuzz" ]; then
  # clang-14 and its runtimes (libFuzzer, the sanitizers); llvm-14 gives the symbolizer.
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please run as root or install sudo: missing ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

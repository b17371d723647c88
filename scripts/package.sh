#!/usr/bin/env bash
# Builds the Debian package build/package/corvantis_<version>_<arch>.deb
# (a release build without tests) and runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# What packaging needs beyond building: dpkg-shlibdeps and lintian.
missing=()
for p in dpkg-dev lintian file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package
(cd build/package && cpack)
deb=$(ls build/package/corvantis_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Depends
lintian --fail-on error "$deb"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the folder of
# the sample bank (varnex09.mdb and its exhibit pictures). Without a display
# it runs under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh dev varnex_pro sample_bank
root=$PWD
cd build/dev/bank
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/dev/src/varnex_pro" "$@"
else
  echo "No display found: running under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/dev/src/varnex_pro" "$@"
fi

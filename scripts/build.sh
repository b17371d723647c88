#!/usr/bin/env bash
# Configures and builds one preset (dev by default): the program, the bank
# tool, the sample bank under build/<preset>/bank/, and the tests. Targets
# given after the preset are built alone (scripts/run.sh builds only what the
# program needs).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
shift || true
cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# An argument picks the preset: dev (default) or asan (sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
bash scripts/install-deps.sh
bash scripts/build.sh "$preset"
ctest --preset "$preset"

#!/usr/bin/env bash
# Builds one fuzz target (build/fuzz, clang with libFuzzer and the sanitizers)
# and runs it for SECONDS on its seed inputs in tests/fuzz/corpus/TARGET.
#   scripts/fuzz.sh jetimport|bankfile|banksource|formats SECONDS [libFuzzer options...]
# New inputs go to build/fuzz/corpus/TARGET, findings to build/fuzz/findings/TARGET;
# a finding is replayed with: build/fuzz/tests/fuzz/fuzz_TARGET FILE
set -euo pipefail

usage() { echo "usage: $0 jetimport|bankfile|banksource|formats SECONDS [libFuzzer options...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
case "$target" in jetimport | bankfile | banksource | formats) ;; *) usage ;; esac
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" -j 2

corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
# One fuzzing process at a time (the machine's other cores stay free); an input
# that runs for more than 10 s is a hang, one that takes more than 2 GB a finding.
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/")
if [ "$target" = jetimport ]; then
  # The Access reader library crashes on some damaged files; the program
  # converts in a child process for that. The run goes on past such crashes
  # (each is kept in the findings) so it also reaches the program's own code.
  options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1)
fi
exec "build/fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "tests/fuzz/corpus/$target"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build, then
# once more with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TELLARIS_BUILD_DIR:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

suite "$build" "$@"

# The programs the end-to-end tests start inherit these options, so a fault in tellaris-cli or
# tellaris-sim fails its test too. Leak checking stays on for our code; only fontconfig's cache,
# which Qt's font database never frees, is suppressed.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
suite "$build-asan" -DTELLARIS_SANITIZE=ON "$@"
if command -v clang++-14 >/dev/null 2>&1; then
  scripts/fuzz-smoke.sh
fi

#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test: once in a
# normal build, then once more with AddressSanitizer and UndefinedBehaviorSanitizer, each as on a
# machine just booted; then the tests of the code that runs on two threads (platform, session, end to
# end) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TELLARIS_BUILD_DIR:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The tests run in a time namespace whose steady and boot clocks read half a minute since boot, as on
# a machine just started or woken: a steady clock's epoch is the boot, so every run catches code that
# takes it for long ago. As root a time namespace needs nothing more, as a user a user namespace too.
timens=()
for candidate in "unshare --time" "unshare --map-current-user --time"; do
  if $candidate --monotonic=-1 --boottime=-1 true 2>/dev/null; then
    read -ra timens <<<"$candidate"
    break
  fi
done
if ((${#timens[@]} == 0)); then
  echo "test.sh: no time namespace here (unshare --time failed), so the tests run on the machine's own clocks" >&2
fi

# Runs a command as if the machine had booted 30 seconds ago, where a time namespace can be made.
as_just_booted() {
  if ((${#timens[@]} == 0)); then
    "$@"
    return
  fi
  local offset
  offset=$(($(cut -d. -f1 /proc/uptime) - 30))
  ((offset > 0)) || offset=0
  "${timens[@]}" --monotonic=-"$offset" --boottime=-"$offset" "$@"
}

suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELLARIS_WARNINGS_AS_ERRORS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  as_just_booted ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

# Only the tests of the code that runs on two threads, and the programs the end-to-end tests start.
thread_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELLARIS_WARNINGS_AS_ERRORS=ON -DTELLARIS_SANITIZE=thread "$@"
  cmake --build "$dir" -j "$jobs" --target test_platform test_session test_e2e tellaris tellaris-cli tellaris-sim
  as_just_booted ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 \
    -L '^(test_platform|test_session|test_e2e)$'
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
  as_just_booted scripts/fuzz-smoke.sh
fi

unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# A report of a data race ends the program that has it, so that its test fails; what Qt does on its
# own threads is left out (scripts/tsan.supp).
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp
thread_suite "$build-tsan" "$@"

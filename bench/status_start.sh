#!/bin/sh
# The time of `tellaris-cli --status` on a program folder of 1000 locations, each with the 14 days before
# today on file:
# the start-up and the reading of every location's folder and record, with no start-up wait.
#   bench/status_start.sh [build-dir]     (hyperfine when installed, else ten runs timed in a loop)
set -eu
build=${1:-build}
cli=$(realpath "$build/bin/tellaris-cli")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

"$(dirname "$0")/thousand_locations.sh" "$build" "$home"

export TELLARIS_HOME="$home"
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs 10 -i "$cli --status"
else
    runs=10
    "$cli" --status | tail -1
    start=$(date +%s.%N)
    i=0
    while [ $i -lt $runs ]; do
        "$cli" --status >/dev/null || true
        i=$((i + 1))
    done
    end=$(date +%s.%N)
    echo "tellaris-cli --status, 1000 locations: $(echo "($end - $start) / $runs" | bc -l | cut -c1-5) s a run (mean of $runs)"
fi

#!/usr/bin/env bash
# Many program folders on one host: runs tellaris-cli in one folder alone, then in FOLDERS folders at
# once, each against a fleet of its own, without pauses (STEPPAUSE=0), and prints the wall time of each
# against the one alone. Saves that flushed the whole file system waited for each other's writes.
#
#   bench/folders_at_once.sh [build-dir ...]      default build; several builds run in turn, round by round
#   FOLDERS=10 LOGGERS=250 ROUNDS=2 bench/folders_at_once.sh build-before build
#
# Every logger has a 64 KB memory of 50 days of 30-minute counts (196 files per logger), as in
# bench/fleet/run.py; MAXCONNECTIONS=100, no reply delay, the clock not set. The work folders lie below
# WORK (default /tmp, which must be on a disk for the flushes to count) and are removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=${FOLDERS:-10}
loggers=${LOGGERS:-250}
rounds=${ROUNDS:-1}
builds=("${@:-build}")
[ -x /usr/bin/time ] || scripts/install-deps.sh
for build in "${builds[@]}"; do
  [ -x "$build/bin/tellaris-sim" ] && [ -x "$build/bin/tellaris-cli" ] ||
    { echo "build $build first (tellaris-sim, tellaris-cli)" >&2; exit 1; }
done
work=$(mktemp -d "${WORK:-/tmp}/tellaris-folders-XXXXXX")
sims=()
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2> /dev/null || true; done
  sims=()
}
trap 'stop_sims; rm -rf "$work"' EXIT

# A program folder with its fleet listening; the simulator's pid goes to sims.
prepare() {
  local build=$1 folder=$2
  mkdir -p "$folder"
  "$build/bin/tellaris-sim" --loggers "$loggers" --memsize 65535 --days 50 --interval 30 --base-port 0 \
    --delay-ms 0 --write-config "$folder" > "$folder/sim.out" 2> "$folder/sim.err" &
  sims+=($!)
  for _ in $(seq 1 600); do grep -qx ready "$folder/sim.out" && break; sleep 0.1; done
  grep -qx ready "$folder/sim.out" || { echo "tellaris-sim did not start" >&2; cat "$folder/sim.err" >&2; exit 1; }
  printf '[BENCH]\nMAXCONNECTIONS=100\nREDIAL=1\nSTEPPAUSE=0\n' >> "$folder/Tellaris.ini"
  sed -i 's/^TIMESYNC=.*/TIMESYNC=0/' "$folder/Orvelle.ini"
}

# Runs tellaris-cli in n folders at once; prints each one's wall time in seconds and "OK count/loggers".
run_at_once() {
  local build=$1 n=$2 pids=() i
  for i in $(seq 1 "$n"); do prepare "$build" "$work/$i"; done
  for i in $(seq 1 "$n"); do
    TELLARIS_HOME="$work/$i" /usr/bin/time -v -o "$work/$i/time.txt" "$build/bin/tellaris-cli" /A \
      > "$work/$i/cli.out" 2> "$work/$i/cli.err" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  stop_sims
  for i in $(seq 1 "$n"); do
    awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (j = 1; j <= n; j++) s = s * 60 + p[j]; printf "%s ", s}' \
      "$work/$i/time.txt"
    echo "$(grep -c ': OK (' "$work/$i/cli.out" || true)/$loggers"
  done
  rm -rf "${work:?}"/*
}

printf '%-22s %-5s %-9s %-20s %-9s %-12s %s\n' build round alone_s "at_once_s (mean, max)" mean/alone "max/alone" ok
for round in $(seq 1 "$rounds"); do
  for build in "${builds[@]}"; do
    alone=$(run_at_once "$build" 1)
    many=$(run_at_once "$build" "$folders")
    ok=$( (echo "$alone"; echo "$many") | awk '{split($2, f, "/"); ok += f[1]; all += f[2]} END {print ok "/" all}')
    echo "$many" | awk -v b="$build" -v r="$round" -v a="${alone%% *}" -v ok="$ok" '
      {s += $1; if ($1 > m) m = $1; n++}
      END {printf "%-22s %-5s %-9.1f %-9.1f %-10.1f %-9.3f %-12.3f %s\n", b, r, a, s / n, m, s / n / a, m / a, ok}'
  done
done

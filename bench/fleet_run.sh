#!/usr/bin/env bash
# Runs tellaris-cli against tellaris-sim fleets and records wall time, CPU time (user + system) and peak
# memory of tellaris-cli, next to the wall time that the run loop's pacing allows (bench/pacing_model.py).
#
#   bench/fleet_run.sh [build-dir]        default build
#   LOGGERS=200 MEMSIZE=65535 CASES="5:0 50:0 5:100 50:100" bench/fleet_run.sh
#   STEPPAUSE=0 ARCHIVE=sqlite DAYS=50 bench/fleet_run.sh   # the speed mode, with the count archive on
#   NIGHTS=2 ...                            # the figures of the second night on the same folder
#   IMPORT=1 ...                            # and the pace of --archive-import over the night's files
#
# Each case is MAXCONNECTIONS:reply delay in ms. The clock is not set (TIMESYNC 0), so that each session
# is the memory download alone. Prints one table row per case; the work folders are removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
loggers=${LOGGERS:-200}
memsize=${MEMSIZE:-65535}
cases=${CASES:-"5:0 50:0 5:100 50:100"}
days=${DAYS:-3}
steppause=${STEPPAUSE:-}
archive=${ARCHIVE:-}
nights=${NIGHTS:-1}
sim="$build/bin/tellaris-sim"
cli="$build/bin/tellaris-cli"
[ -x /usr/bin/time ] || scripts/install-deps.sh
[ -x "$sim" ] && [ -x "$cli" ] || { echo "build $build first (tellaris-sim, tellaris-cli)" >&2; exit 1; }

printf '%-6s %-6s %-9s %-9s %-8s %-9s %-10s %-9s %s\n' conns delay wall_s pacing_s wall/pac cpu_s cpu/wall peak_MB ok
for c in $cases; do
  conns=${c%%:*}
  delay=${c##*:}
  work=$(mktemp -d /tmp/tellaris-bench-XXXXXX)
  "$sim" --loggers "$loggers" --memsize "$memsize" --base-port 0 --delay-ms "$delay" --date 2026-03-10 \
    --time 12:00 --days "$days" --seconds 7200 --write-config "$work" > "$work/sim.out" 2> "$work/sim.err" &
  sim_pid=$!
  for _ in $(seq 1 600); do grep -qx ready "$work/sim.out" && break; sleep 0.1; done
  grep -qx ready "$work/sim.out" || { echo "tellaris-sim did not start" >&2; cat "$work/sim.err" >&2; exit 1; }
  sed -i -e "s/^MAXCONNECTIONS=.*/MAXCONNECTIONS=$conns/" -e 's/^RXTIMEOUT=.*/RXTIMEOUT=2/' -e 's/^REDIAL=.*/REDIAL=1/' \
    "$work/Tellaris.ini"
  sed -i 's/^TIMESYNC=.*/TIMESYNC=0/' "$work/Orvelle.ini"
  if [ -n "$steppause" ]; then echo "STEPPAUSE=$steppause" >> "$work/Tellaris.ini"; fi
  if [ -n "$archive" ]; then echo "ARCHIVE=$archive" >> "$work/Tellaris.ini"; fi

  for ((night = 1; night < nights; night++)); do TELLARIS_HOME="$work" "$cli" > /dev/null 2>&1 || true; done
  set +e
  TELLARIS_HOME="$work" /usr/bin/time -v "$cli" > "$work/cli.out" 2> "$work/time.txt"
  status=$?
  set -e
  kill "$sim_pid" 2> /dev/null || true
  wait "$sim_pid" 2> /dev/null || true

  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$work/time.txt")
  user=$(awk -F': ' '/User time/ {print $2}' "$work/time.txt")
  sys=$(awk -F': ' '/System time/ {print $2}' "$work/time.txt")
  peak_kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")
  ok=$(grep -c ': OK (' "$work/cli.out" || true)
  # Start-up waits 2 seconds before the window (here: the run) begins.
  pacing=$(python3 bench/pacing_model.py --locations "$loggers" --slots "$conns" --delay-ms "$delay" --memsize "$memsize" |
    awk '{print $1 + 2}')
  awk -v c="$conns" -v d="$delay" -v w="$wall" -v p="$pacing" -v u="$user" -v s="$sys" -v m="$peak_kb" -v ok="$ok" \
    -v n="$loggers" -v st="$status" 'BEGIN {
      printf "%-6s %-6s %-9.1f %-9.1f %-8.3f %-9.2f %-10.3f %-9.1f %s/%s exit %s\n", c, d, w, p, w / p, u + s, (u + s) / w,
        m / 1024, ok, n, st }'
  if [ -n "$archive" ] && [ "${IMPORT:-}" = 1 ]; then
    # The same files read into an empty archive again: --archive-import's pace.
    rm -f "$work"/Tellaris.sqlite*
    rows=$(find "$work/backup" -name 'DF*' -exec tail -n +8 {} + | grep -c '^"')
    start=$(date +%s.%N)
    TELLARIS_HOME="$work" "$cli" --archive-import > "$work/import.out"
    end=$(date +%s.%N)
    awk -v r="$rows" -v s="$start" -v e="$end" 'BEGIN { printf "  --archive-import: %d rows in %.1f s, %.0f rows/s\n", r, e - s, r / (e - s) }'
    tail -n 1 "$work/import.out"
  fi
  rm -rf "$work"
done

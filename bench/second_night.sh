#!/usr/bin/env bash
# The second night of bench/fleet_run.sh's fleet on its own, for timing it without the first: `prepare`
# runs first nights into folders ahead of time; each `run` takes the next unused folder, serves the same
# fleet again (fresh ports) and runs tellaris-cli once more on it. The folder is removed afterwards.
#
#   STEPPAUSE=0 DAYS=50 LOGGERS=1000 ARCHIVE=sqlite bench/second_night.sh prepare POOL 6 [build-dir]
#   STEPPAUSE=0 DAYS=50 LOGGERS=1000 bench/second_night.sh run POOL [build-dir]   # ARCHIVE as prepared
#
# CONNS (default 100) is MAXCONNECTIONS; the replies are not delayed.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=$1
pool=$2
count=${3:-1}
[ "$mode" = run ] && build=${3:-build} || build=${4:-build}
sim="$build/bin/tellaris-sim"
cli="$build/bin/tellaris-cli"

start_sim() { # $1: folder for the fleet's fresh configuration
  "$sim" --loggers "${LOGGERS:-200}" --memsize "${MEMSIZE:-65535}" --base-port 0 --delay-ms 0 --date 2026-03-10 \
    --time 12:00 --days "${DAYS:-3}" --seconds 7200 --write-config "$1" > "$1/sim.out" 2> "$1/sim.err" &
  sim_pid=$!
  for _ in $(seq 1 600); do grep -qx ready "$1/sim.out" && break; sleep 0.1; done
  grep -qx ready "$1/sim.out" || { echo "tellaris-sim did not start" >&2; cat "$1/sim.err" >&2; exit 1; }
}
stop_sim() {
  kill "$sim_pid" 2> /dev/null || true
  wait "$sim_pid" 2> /dev/null || true
}

if [ "$mode" = prepare ]; then
  mkdir -p "$pool"
  for ((k = 1; k <= count; k++)); do
    home="$pool/$k"
    mkdir -p "$home"
    start_sim "$home"
    sed -i -e "s/^MAXCONNECTIONS=.*/MAXCONNECTIONS=${CONNS:-100}/" -e 's/^RXTIMEOUT=.*/RXTIMEOUT=2/' \
      -e 's/^REDIAL=.*/REDIAL=1/' "$home/Tellaris.ini"
    sed -i 's/^TIMESYNC=.*/TIMESYNC=0/' "$home/Orvelle.ini"
    if [ -n "${STEPPAUSE:-}" ]; then echo "STEPPAUSE=$STEPPAUSE" >> "$home/Tellaris.ini"; fi
    if [ -n "${ARCHIVE:-}" ]; then echo "ARCHIVE=$ARCHIVE" >> "$home/Tellaris.ini"; fi
    TELLARIS_HOME="$home" "$cli" > /dev/null 2>&1 || true
    stop_sim
  done
  exit 0
fi

home=
for k in $(ls "$pool" | sort -n); do
  if [ ! -e "$pool/$k/.used" ]; then home="$pool/$k" && break; fi
done
[ -n "$home" ] || { echo "no prepared folder left in $pool" >&2; exit 1; }
touch "$home/.used"
fresh=$(mktemp -d /tmp/tellaris-bench-XXXXXX)
start_sim "$fresh"
# The location book stays as the first night had it (its names and places are in the DF headers); only
# the ports are the new fleet's.
awk 'NR == FNR { if (/^PORTNUMBER=/) port[++n] = $0; next } /^PORTNUMBER=/ { $0 = port[++m] } { print }' \
  "$fresh/Orvelle.ini" "$home/Orvelle.ini" > "$fresh/Orvelle.ini.new"
mv "$fresh/Orvelle.ini.new" "$home/Orvelle.ini"
set +e
TELLARIS_HOME="$home" "$cli" > "$home/cli.out" 2>&1
status=$?
set -e
stop_sim
rm -rf "$fresh" "${home:?}"/*
exit $status

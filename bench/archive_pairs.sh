#!/usr/bin/env bash
# Times first nights of bench/fleet_run.sh's fleet without and with the count archive, in pairs: the two
# runs of a pair follow each other (their order turns from pair to pair), so that a busy machine slows
# both alike; prints each pair's wall times of tellaris-cli and their ratio, then the median ratio.
#
#   ARCHIVE=sqlite PAIRS=5 STEPPAUSE=0 DAYS=50 LOGGERS=1000 bench/archive_pairs.sh [build-dir]
#   ARCHIVE=postgresql ...      # a PostgreSQL server of its own, in a temporary folder, on a Unix socket
#
# Each night with the archive starts from an empty one. The server runs with its own defaults (fsync
# on) as the unprivileged user nobody when the script runs as root (initdb refuses root).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${PAIRS:-5}
kind=${ARCHIVE:-sqlite}
pgbin=/usr/lib/postgresql/15/bin

archive=$kind
if [ "$kind" = postgresql ]; then
  server=$(mktemp -d /tmp/tellaris-bench-pg-XXXXXX)
  as=()
  if [ "$(id -u)" = 0 ]; then
    chmod 755 "$server"
    mkdir "$server/data" "$server/socket"
    chown nobody "$server/data" "$server/socket"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  else
    mkdir "$server/data" "$server/socket"
  fi
  stop_server() {
    "${as[@]}" "$pgbin/pg_ctl" -D "$server/data" -m fast -w stop > /dev/null 2>&1 || true
    rm -rf "$server"
  }
  trap stop_server EXIT
  "${as[@]}" "$pgbin/initdb" -D "$server/data" -U tellaris --auth=trust > "$server/initdb.log" 2>&1
  "${as[@]}" "$pgbin/pg_ctl" -D "$server/data" -l "$server/socket/log" -w \
    -o "-c listen_addresses= -c unix_socket_directories=$server/socket" start > /dev/null
  archive="postgresql://tellaris@/counts?host=$server/socket"
fi

empty_archive() {
  [ "$kind" = postgresql ] || return 0
  PGOPTIONS="-c client_min_messages=warning" "$pgbin/dropdb" -h "$server/socket" -U tellaris --if-exists counts
  "$pgbin/createdb" -h "$server/socket" -U tellaris counts
}

night() { # $1: the archive setting, empty for none; prints the wall time of tellaris-cli
  CASES="${CONNS:-100}:0" ARCHIVE=$1 bench/fleet_run.sh "$build" | awk 'END { print $3 }'
}

ratios=()
printf '%-5s %-8s %-8s %s\n' pair off_s on_s on/off
for ((k = 1; k <= pairs; k++)); do
  empty_archive
  if ((k % 2)); then
    off=$(night "")
    on=$(night "$archive")
  else
    on=$(night "$archive")
    off=$(night "")
  fi
  ratio=$(awk -v a="$on" -v b="$off" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$ratio")
  printf '%-5s %-8s %-8s %s   (load %s)\n' "$k" "$off" "$on" "$ratio" "$(cut -d' ' -f1 /proc/loadavg)"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "median on/off of %d pairs: %.3f (%.3f to %.3f)\n", NR, m, r[1], r[NR] }'

#!/usr/bin/env bash
# The window's start at 1000 locations, from launch to the board shown, side by side with
# `tellaris-cli --status` on the same folder and with the window's start on an empty book. The board is
# shown when the main window is mapped (it is filled before it is shown), seen by polling xdotool under
# Xvfb; a stop signal then closes it. Also counts the program's opens below backup/ at 1000 locations.
#   bench/window_start.sh [build-dir]      RUNS=5 rounds of the three by default
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${RUNS:-5}

if [ "${2:-}" = "--inside-x" ]; then
  home=$3
  now() { date +%s.%N; }
  # Seconds from launch to the main window on screen, for the folder given.
  window_start() {
    local start pid
    start=$(now)
    TELLARIS_HOME=$1 "$build/bin/tellaris" & pid=$!
    until xdotool search --onlyvisible --name '^Tellaris - ' >/dev/null 2>&1; do sleep 0.01; done
    echo "$(now) - $start" | bc -l
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
  }
  status_run() {
    local start
    start=$(now)
    TELLARIS_HOME=$home/full "$build/bin/tellaris-cli" --status >/dev/null || true
    echo "$(now) - $start" | bc -l
  }
  # In rounds of the three side by side, so that a machine that gets busier or quieter weighs on all
  # three alike; a round is within the target when its full start takes at most its other two together.
  full=0 empty=0 status=0 within=0
  for _ in $(seq 1 "$runs"); do
    f=$(window_start "$home/full") e=$(window_start "$home/empty") s=$(status_run)
    full=$(echo "$full + $f" | bc -l) empty=$(echo "$empty + $e" | bc -l) status=$(echo "$status + $s" | bc -l)
    [ "$(echo "$f <= $s + $e" | bc -l)" = 1 ] && within=$((within + 1))
  done
  mean() { printf '%.2f' "$(echo "$1 / $runs" | bc -l)"; }
  full=$(mean "$full") empty=$(mean "$empty") status=$(mean "$status")
  # Opens below backup/ in one start at 1000 locations: each location's folder and files read once.
  TELLARIS_HOME=$home/full strace -f -qq -e trace=openat -o "$home/opens" "$build/bin/tellaris" & pid=$!
  until xdotool search --onlyvisible --name '^Tellaris - ' >/dev/null 2>&1; do sleep 0.05; done
  kill -TERM "$(pgrep -P "$pid")"  # the program, not strace, which would let it go on
  wait "$pid" 2>/dev/null || true
  folders=$(grep '/backup/' "$home/opens" | grep -c 'O_DIRECTORY' || true)
  files=$(grep -c '/backup/' "$home/opens" || true)
  echo "window, 1000 locations:  $full s (mean of $runs)"
  echo "window, empty book:      $empty s"
  echo "tellaris-cli --status:   $status s"
  echo "target (status + empty): $(echo "$status + $empty" | bc -l) s"
  echo "rounds within the target: $within of $runs"
  echo "opens below backup/ in one window start: $files ($folders of them folders)"
  exit 0
fi

for p in xdotool xvfb-run strace bc; do
  command -v "$p" >/dev/null || { echo "needs $p (scripts/screenshots.sh installs xdotool)" >&2; exit 1; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
bench/thousand_locations.sh "$build" "$home/full"
# The empty book: the same folder's settings, the book's first line and no location.
mkdir -p "$home/empty"
cp "$home/full/Tellaris.ini" "$home/empty/"
head -n 1 "$home/full/Orvelle.ini" >"$home/empty/Orvelle.ini"
TMPDIR=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" --inside-x "$home"

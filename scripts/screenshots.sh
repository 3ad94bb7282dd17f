#!/usr/bin/env bash
# Screenshots of the windows, for people (CI does not run this): the splash, the main window as the
# morning's status board before a run, during and after a run against a simulated fleet (with a
# failed row's tooltip) and after a stopped run, the log viewer, the counts window, and a failed run
# in Dutch. It runs the real program under Xvfb
# and writes PNG files into the folder given (default docs/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TELLARIS_BUILD_DIR:-build}

if [ "${1:-}" = "--inside-x" ]; then
  # Here DISPLAY names the virtual screen; TELLARIS_HOME holds the fleet's configuration.
  out=$2 width=$3 height=$4
  px() { echo $(( ($1 + 7) / 15 )); }  # twips to pixels at 96 dpi
  # The one window on screen by that name: a search also finds Qt's hidden windows of the same title.
  shown() { xdotool search --sync --onlyvisible --name "$1" | head -n 1; }

  "$build/bin/tellaris" & program=$!
  trap 'kill $program 2>/dev/null || true' EXIT
  sleep 1  # the splash stays two seconds
  import -window root -crop "$(px 6090)x$(px 4335)+$(( (width - $(px 6090)) / 2 ))+$(( (height - $(px 4335)) / 2 ))" \
    +repage "$out/splash.png"

  main=$(shown '^Tellaris - ')
  # Wide enough for every column the run fills and the reasons of failed rows; there is no window
  # manager to maximise it.
  xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 1250 560
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # Before Start: the deliveries of last night's run, one location two nights late, three with
  # nothing on file.
  import -window "$main" "$out/status-board.png"
  # The buttons stand where the window's resize rules put them (a 190 × 450 twip frame is assumed).
  w=$(( WIDTH * 15 + 190 )) h=$(( HEIGHT * 15 + 450 ))
  button_y=$(( Y + $(px $(( h - 900 + 217 ))) ))
  start_x=$(( X + $(px $(( w - 3070 + 697 ))) ))
  log_x=$(( X + $(px $(( w - 4540 + 697 ))) ))
  row_height=16 header_height=20

  xdotool mousemove "$start_x" "$button_y" click 1
  sleep 2.5
  import -window "$main" "$out/main-window-during-run.png"

  run_over() {
    for _ in $(seq 1 240); do
      [ "$(grep -c 'Total access time' "$TELLARIS_HOME/Quillon.log" 2>/dev/null)" -ge "$1" ] && break
      sleep 0.5
    done
    sleep 1
  }
  run_over 1
  # The tooltip of the wrong-date row's state cell: the state and why it failed. The tooltip is a
  # window of its own, so the screen is taken where the main window stands.
  xdotool mousemove "$(( X + 10 ))" "$(( Y + $(px 180) + header_height + 7 * row_height + row_height / 2 ))"
  sleep 2.5
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/main-window.png"
  xdotool mousemove "$(( X + WIDTH / 2 ))" "$(( Y + HEIGHT - 20 ))"

  # A second run, stopped while sessions are going: those rows and the ones still waiting show stopped.
  xdotool mousemove "$start_x" "$button_y" click 1
  sleep 10
  xdotool click 1
  run_over 2
  import -window "$main" "$out/main-window-stopped.png"

  xdotool mousemove "$log_x" "$button_y" click 1
  viewer=$(shown '^Review log$')
  sleep 0.5
  import -window "$viewer" "$out/log-viewer.png"
  # A key sent to a window id is an X send-event, which fails on Qt's unmapped helper windows of the
  # same name: the test extension types into the dialog, which holds the focus.
  xdotool windowfocus --sync "$viewer" key Escape
  sleep 0.5

  # A double-click on the first row opens the counts window of its location's latest day.
  xdotool mousemove "$(( X + 120 ))" "$(( Y + $(px 180) + 30 ))" click --repeat 2 --delay 80 1
  counts=$(shown '^Counts - ')
  xdotool windowmove --sync "$counts" 0 0 windowsize --sync "$counts" 960 560
  sleep 1
  import -window "$counts" "$out/counts-window.png"

  # The same fleet in Dutch, as an unattended run that stays open afterwards: the failed rows say why
  # in the window's language.
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  sed -i 's/^LANGUAGE=.*$//' "$TELLARIS_HOME/Tellaris.ini"
  echo "LANGUAGE=NL" >> "$TELLARIS_HOME/Tellaris.ini"
  "$build/bin/tellaris" /A --stay-open & program=$!
  main=$(shown '^Tellaris - ')
  xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 1250 560
  run_over 3
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove "$(( X + 10 ))" "$(( Y + $(px 180) + header_height + 7 * row_height + row_height / 2 ))"
  sleep 2.5
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/main-window-nl.png"
  exit 0
fi

out=$(realpath -m "${1:-docs}")
mkdir -p "$out"
scripts/install-deps.sh
extra=()
for p in xdotool imagemagick fonts-liberation2; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || extra+=("$p")
done
if [ ${#extra[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${extra[@]}"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

home=$(mktemp -d)
sim=
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# Twelve loggers that answer a little slowly, so the run can be seen going; logger 5 refuses every
# connection, logger 8 keeps a wrong date whatever it is told and logger 11 never tells its clock, so
# that three rows fail over both rounds, each for its own reason.
cat > "$home/fleet.json" <<'JSON'
{"defaults": {"delay_ms": 60},
 "loggers": [{}, {}, {}, {}, {"refuse": true}, {}, {}, {"wrong_date": "2020-01-01"}, {}, {},
             {"silent": ["ReadClock"]}, {}]}
JSON
"$build/bin/tellaris-sim" --base-port 0 --scenario "$home/fleet.json" --write-config "$home" --seconds 600 \
  > "$home/sim.out" &
sim=$!
for _ in $(seq 1 100); do
  grep -qx ready "$home/sim.out" 2>/dev/null && break
  sleep 0.1
done
grep -qx ready "$home/sim.out" || { echo "tellaris-sim did not start" >&2; exit 1; }
# Four connections at a time, so that waiting rows are admitted as slots free up.
sed -i 's/^MAXCONNECTIONS=.*/MAXCONNECTIONS=4/' "$home/Tellaris.ini"
# Channel names for the legend of the counts window.
sed -i 's/^\[LOCATION\]$/&\nCHANNEL1=Entrance\nCHANNEL3=Shop/' "$home/Orvelle.ini"

# Last night's run, so that the status board has deliveries to show; logger 2 then lost its newest
# day (today's counts are no DF file), so it is two nights late.
TELLARIS_HOME=$home "$build/bin/tellaris-cli" /A >/dev/null 2>&1 || true
find "$home/backup/102" -name 'DF*' | sort | tail -n 1 | xargs -r rm -f
rm -f "$home/Quillon.log"

width=1280 height=800
TELLARIS_HOME=$home xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" --inside-x "$out" "$width" "$height"
echo "Screenshots in $out:"
ls "$out"/*.png

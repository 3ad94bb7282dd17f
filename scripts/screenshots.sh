#!/usr/bin/env bash
# Screenshots of the windows, for people (CI does not run this). In each of the window's languages
# (English, Dutch, German, French): the main window as the morning's status board before Start, during
# a run against a simulated fleet, after it, with "problems only", and a book of 1000 locations sorted
# worst first. In English also the splash, a failed row's tooltip, a stopped run, the log viewer and
# the counts window. It runs the real program under Xvfb against tellaris-sim on 127.0.0.1 and writes
# PNG files into the folder given (default docs/screenshots/): the languages' into en/, nl/, d/, fr/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TELLARIS_BUILD_DIR:-build}
languages=(EN NL D FR)

if [ "${1:-}" = "--inside-x" ]; then
  # Here DISPLAY names the virtual screen; $work holds the fleet's folder after last night's run
  # (night/) and the book of 1000 locations (thousand/).
  out=$2 width=$3 height=$4 work=$5
  px() { echo $(( ($1 + 7) / 15 )); }  # twips to pixels at 96 dpi
  # The one window on screen by that name: a search also finds Qt's hidden windows of the same title.
  shown() { xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  program=
  trap '[ -n "$program" ] && kill $program 2>/dev/null || true' EXIT
  # A copy of a prepared folder in the language given, so that every language starts from the same night.
  folder_in() {  # language source
    local home=$work/$2-$1
    rm -rf "$home"
    cp -a "$work/$2" "$home"
    # The data folders are named in full: the copy's own, so that no language sees another's run.
    sed -i -e "s#$work/$2/#$home/#" -e '/^LANGUAGE=/d' "$home/Tellaris.ini"
    [ "$1" = EN ] || echo "LANGUAGE=$1" >> "$home/Tellaris.ini"
    echo "$home"
  }
  # Starts the window on a folder and puts it at the top left; sets main, X, Y, WIDTH and HEIGHT.
  open_window() {  # folder [switches]
    TELLARIS_HOME=$1 "$build/bin/tellaris" "${@:2}" & program=$!
    if [ -n "${splash:-}" ]; then
      # The splash stays two seconds, in the middle of the screen, before the window shows.
      sleep 1
      import -window root -crop "$(px 6090)x$(px 4335)+$(( (width - $(px 6090)) / 2 ))+$(( (height - $(px 4335)) / 2 ))" \
        +repage "$splash"
    fi
    main=$(shown '^Tellaris - ')
    # Wide enough for every column the run fills and the reasons of failed rows; there is no window
    # manager to maximise it.
    xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 1250 560
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
  }
  close_window() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
  }
  run_over() {  # folder runs
    for _ in $(seq 1 240); do
      [ "$(grep -c 'Total access time' "$1/Quillon.log" 2>/dev/null)" -ge "$2" ] && break
      sleep 0.5
    done
    sleep 1
  }
  # Keys go to the window that holds the focus: a key sent to a window id is an X send-event, which
  # fails on Qt's unmapped helper windows of the same name.
  keys() { xdotool windowfocus --sync "$1" key "${@:2}"; }
  row_height=16 header_height=20
  # The tooltip of the wrong-date row's state cell: the state and why it failed. The tooltip is a
  # window of its own, so the screen is taken where the main window stands.
  tooltip_shot() {
    xdotool mousemove "$(( X + 10 ))" "$(( Y + $(px 180) + header_height + 7 * row_height + row_height / 2 ))"
    sleep 2.5
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
    xdotool mousemove "$(( X + WIDTH / 2 ))" "$(( Y + HEIGHT - 20 ))"
    sleep 0.5
  }

  for language in "${languages[@]}"; do
    shots=$out/${language,,}
    mkdir -p "$shots"
    home=$(folder_in "$language" night)
    splash=
    [ "$language" = EN ] && splash=$out/splash.png
    open_window "$home"
    splash=
    # Before Start: the deliveries of last night's run, one location two nights late, three with
    # nothing on file and why their last call failed.
    import -window "$main" "$shots/before-start.png"
    # The buttons stand where the window's resize rules put them (a 190 × 450 twip frame is assumed).
    w=$(( WIDTH * 15 + 190 )) h=$(( HEIGHT * 15 + 450 ))
    button_y=$(( Y + $(px $(( h - 900 + 217 ))) ))
    start_x=$(( X + $(px $(( w - 3070 + 697 ))) ))
    log_x=$(( X + $(px $(( w - 4540 + 697 ))) ))

    xdotool mousemove "$start_x" "$button_y" click 1
    sleep 2.5
    import -window "$main" "$shots/during-run.png"
    run_over "$home" 1
    xdotool mousemove "$(( X + WIDTH / 2 ))" "$(( Y + HEIGHT - 20 ))"
    sleep 0.5
    import -window "$main" "$shots/after-run.png"
    [ "$language" = EN ] && tooltip_shot "$out/tooltip.png"

    # The filter below the list, next after the list in the tab order: a click below the rows gives
    # the list the focus and selects none.
    xdotool mousemove "$(( X + 550 ))" "$(( Y + $(px 180) + header_height + 20 * row_height ))" click 1
    keys "$main" Tab space
    sleep 0.5
    import -window "$main" "$shots/problems-only.png"
    keys "$main" space

    if [ "$language" = EN ]; then
      # A second run, stopped while sessions are going: those rows and the ones still waiting show stopped.
      xdotool mousemove "$start_x" "$button_y" click 1
      sleep 10
      xdotool click 1
      run_over "$home" 2
      import -window "$main" "$out/stopped.png"

      xdotool mousemove "$log_x" "$button_y" click 1
      viewer=$(shown '^Review log$')
      sleep 0.5
      import -window "$viewer" "$out/log-viewer.png"
      keys "$viewer" Escape
      sleep 0.5

      # A double-click on the first row opens the counts window of its location's latest day.
      xdotool mousemove "$(( X + 550 ))" "$(( Y + $(px 180) + 30 ))" click --repeat 2 --delay 80 1
      counts=$(shown '^Counts - ')
      xdotool windowmove --sync "$counts" 0 0 windowsize --sync "$counts" 960 560
      sleep 1
      import -window "$counts" "$out/counts-window.png"
    fi
    close_window

    # The book of 1000 locations, sorted by its state column: the worst first.
    open_window "$(folder_in "$language" thousand)"
    xdotool mousemove "$(( X + 60 ))" "$(( Y + $(px 180) + header_height / 2 ))" click 1
    sleep 0.5
    xdotool mousemove "$(( X + WIDTH / 2 ))" "$(( Y + HEIGHT - 20 ))"
    sleep 0.5
    import -window "$main" "$shots/thousand-rows.png"
    close_window
  done
  exit 0
fi

out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
scripts/install-deps.sh
# What only the screenshots need (so not in install-deps.sh, which CI runs): optipng makes the files small.
extra=()
for p in xdotool imagemagick fonts-liberation2 optipng; do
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

work=$(mktemp -d)
sims=()
cleanup() {
  for s in "${sims[@]}"; do kill "$s" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts tellaris-sim on a scenario and writes its fleet's folder; waits until it answers.
start_sim() {  # folder scenario [options]
  mkdir -p "$1"
  "$build/bin/tellaris-sim" --base-port 0 --scenario "$2" --write-config "$1" --seconds 1800 "${@:3}" > "$1.sim" &
  sims+=($!)
  for _ in $(seq 1 300); do
    grep -qx ready "$1.sim" 2>/dev/null && break
    sleep 0.1
  done
  grep -qx ready "$1.sim" || { echo "tellaris-sim did not start" >&2; exit 1; }
}

# Twelve loggers that answer a little slowly, so the run can be seen going; logger 5 refuses every
# connection, logger 8 keeps a wrong date whatever it is told and logger 11 never tells its clock, so
# that three rows fail over both rounds, each for its own reason.
cat > "$work/fleet.json" <<'JSON'
{"defaults": {"delay_ms": 60},
 "loggers": [{}, {}, {}, {}, {"refuse": true}, {}, {}, {"wrong_date": "2020-01-01"}, {}, {},
             {"silent": ["ReadClock"]}, {}]}
JSON
start_sim "$work/night" "$work/fleet.json"
# Four connections at a time, so that waiting rows are admitted as slots free up.
sed -i 's/^MAXCONNECTIONS=.*/MAXCONNECTIONS=4/' "$work/night/Tellaris.ini"
# Channel names for the legend of the counts window.
sed -i 's/^\[LOCATION\]$/&\nCHANNEL1=Entrance\nCHANNEL3=Shop/' "$work/night/Orvelle.ini"
# Last night's run, so that the status board has deliveries to show; logger 2 then lost its newest
# day (today's counts are no DF file), so it is two nights late.
TELLARIS_HOME=$work/night "$build/bin/tellaris-cli" /A >/dev/null 2>&1 || true
find "$work/night/backup/102" -name 'DF*' | sort | tail -n 1 | xargs -r rm -f
rm -f "$work/night/Quillon.log"

# 1000 loggers with three full days each, called at once: every 40th refuses its connections and
# every 250th keeps a wrong date. Afterwards the refusing ones but every 200th hold a day of three
# nights ago, as an earlier night left it, and every 60th lost its newest day.
{
  echo '{"loggers": ['
  for n in $(seq 1 1000); do
    if (( n % 40 == 0 )); then l='{"refuse": true}'
    elif (( n % 250 == 0 )); then l='{"wrong_date": "2020-01-01"}'
    else l='{}'; fi
    (( n < 1000 )) && l="$l,"
    echo "$l"
  done
  echo ']}'
} > "$work/thousand.json"
start_sim "$work/thousand" "$work/thousand.json" --days 4 --memsize 8192
sed -i -e 's/^MAXCONNECTIONS=.*/MAXCONNECTIONS=100/' -e 's/^REDIAL=.*/REDIAL=1/' -e 's/^RXTIMEOUT=.*/RXTIMEOUT=2/' \
  "$work/thousand/Tellaris.ini"
echo "STEPPAUSE=0" >> "$work/thousand/Tellaris.ini"
TELLARIS_HOME=$work/thousand "$build/bin/tellaris-cli" /A >/dev/null 2>&1 || true
three_nights_ago=$(date -d '3 days ago' +%y%m%d)
for n in $(seq 40 40 1000); do
  (( n % 200 == 0 )) || printf '"x"\r\n' > "$work/thousand/backup/$(( 100 + n ))/DF$three_nights_ago.$(( 100 + n ))"
done
for n in $(seq 60 60 1000); do
  (( n % 40 == 0 )) && continue
  find "$work/thousand/backup/$(( 100 + n ))" -name 'DF*' | sort | tail -n 1 | xargs -r rm -f
done
rm -f "$work/thousand/Quillon.log"

width=1280 height=800
xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" --inside-x "$out" "$width" "$height" "$work"
# A window shows fewer than 256 colours but for some shades of its smoothed text: in a palette and
# packed by optipng, a screenshot takes a third of its size.
for f in "$out"/*.png "$out"/*/*.png; do convert "$f" +dither -colors 256 "PNG8:$f"; done
optipng -quiet -o2 -strip all "$out"/*.png "$out"/*/*.png
echo "Screenshots in $out:"
ls -l "$out"/*.png "$out"/*/*.png

#!/usr/bin/env bash
# The main job, a first run with no hardware: installs what is missing, builds, starts a simulated
# fleet of 20 loggers (a few with faults) and a local mail sink, writes a program folder for them,
# runs the program once and shows where its files and mails went. Leaves nothing running.
#   TELLARIS_DEMO_DIR   the program folder (default ./demo; a folder of an earlier demo is replaced)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/install-deps.sh
# The build's whole output goes to a log; the terminal shows one line of progress and, when it fails,
# the end of the log.
mkdir -p build
build_log=$repo/build/demo-build.log
build_start=$SECONDS
show_progress() {
  local line last=-10 percent cols
  cols=$(tput cols 2>/dev/null || echo 80)
  while IFS= read -r line; do
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    if [ -t 1 ]; then
      printf '\r\033[K  %s' "${line:0:$((cols - 3))}"
    elif [ $((percent / 10)) -ne $((last / 10)) ]; then
      echo "  $percent%"
    fi
    last=$percent
  done
  if [ -t 1 ]; then printf '\r\033[K'; fi
}
build_failed() {
  if [ -t 1 ]; then printf '\r\033[K'; fi
  echo "The build failed; its last lines (all of it is in $build_log):" >&2
  tail -n 30 "$build_log" >&2
  exit 1
}
echo "Building (a first build takes a few minutes; the output goes to $build_log)..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build_log" 2>&1 || build_failed
cmake --build build -j "$(nproc)" 2>&1 | tee -a "$build_log" | show_progress || build_failed
build_seconds=$((SECONDS - build_start))
echo "Built in $((build_seconds / 60)) min $((build_seconds % 60)) s."

demo=${TELLARIS_DEMO_DIR:-$repo/demo}
marker=.tellaris-demo
if [ -e "$demo" ] && [ ! -e "$demo/$marker" ] && [ -n "$(ls -A "$demo" 2>/dev/null)" ]; then
  echo "$demo is not empty and was not made by this demo; choose another folder with TELLARIS_DEMO_DIR." >&2
  exit 2
fi
rm -rf "$demo"
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
touch "$demo/$marker"

front_pid=
sim_pid=
sink_pid=
cleanup() {
  for pid in $front_pid $sim_pid $sink_pid; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in $front_pid $sim_pid $sink_pid; do
    wait "$pid" 2>/dev/null || true
  done
  front_pid=
  sim_pid=
  sink_pid=
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to $2 seconds for the line $3 in the file $1, while the process $4 lives.
wait_for_line() {
  local file=$1 seconds=$2 line=$3 pid=$4
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qx "$line" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

echo "Starting 20 simulated loggers..."
build/bin/tellaris-sim --loggers 20 --base-port 0 --scenario scripts/demo_fleet.json \
  --write-config "$demo" >"$demo/sim.out" 2>"$demo/sim.err" &
sim_pid=$!
if ! wait_for_line "$demo/sim.out" 20 ready "$sim_pid"; then
  echo "The simulator did not start:" >&2
  cat "$demo/sim.err" >&2
  exit 1
fi

echo "Starting a local mail server that keeps every mail in $demo/mail..."
smtp_port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m aiosmtpd -n -l "127.0.0.1:$smtp_port" -c aiosmtpd.handlers.Mailbox "$demo/mail" \
  >"$demo/smtp.log" 2>&1 &
sink_pid=$!
for ((i = 0; i < 100; i++)); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$smtp_port") 2>/dev/null; then break; fi
  if ! kill -0 "$sink_pid" 2>/dev/null || [ "$i" -eq 99 ]; then
    echo "The mail server did not start:" >&2
    cat "$demo/smtp.log" >&2
    exit 1
  fi
  sleep 0.1
done

# The simulator's configuration, plus mail and three rounds: a later key replaces an earlier one.
cat >>"$demo/Tellaris.ini" <<EOF
[DEMO]
REDIAL=3
SMTPSERVER=127.0.0.1:$smtp_port
ARCHIVE=sqlite
EOF
awk '
  function mail(k) {
    print "ANALYSEMAIL=1"; print "MFROM=tellaris@localhost"; print "MTO1=operator@localhost"
    print "MTYPE1=1"; print "MSUBJECT=Tellaris analysis"
    print "SENDMAIL=1"; print "EFROM=tellaris@localhost"; print "ETO=office@localhost"
    print "ESUBJECT=Tellaris counts"; print "EDESCRIPTION=The count files of last night."
    print "DEPNUMBER=" (1000 + k); print "CONVERTTOZIP=" (k % 2)
  }
  /^\[LOCATION\]/ { if (n) mail(n); n++ }
  { print }
  END { if (n) mail(n) }
' "$demo/Orvelle.ini" >"$demo/Orvelle.ini.new"
mv "$demo/Orvelle.ini.new" "$demo/Orvelle.ini"

echo
echo "Program folder: $demo"
echo "  20 loggers; logger 3 refuses connections, logger 7 sends damaged replies that are asked"
echo "  again, logger 11 drops its first connection, logger 15 never tells its clock, logger 18"
echo "  sends its replies in pieces. Up to 3 rounds; the data files of every OK location are mailed."
echo

# In the background, so that a signal to this script reaches the cleanup at once.
if [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; then
  front=window
  echo "Running the window: tellaris /A /E --stay-open (it stays open after the run: hover a failed"
  echo "row for its reason, open the log and, with a double-click, a location's counts; close it to end)"
  TELLARIS_HOME="$demo" build/bin/tellaris /A /E --stay-open &
else
  front=console
  echo "No usable display; running tellaris-cli /A /E"
  # Its output is kept too, for the locations that did not end OK at the end of the demo.
  TELLARIS_HOME="$demo" build/bin/tellaris-cli /A /E > >(tee "$demo/cli.out") &
fi
front_pid=$!
status=0
wait "$front_pid" || status=$?
front_pid=
cleanup

count_files() { find "$@" -type f 2>/dev/null | wc -l; }
echo
if [ "$front" = console ]; then
  echo "tellaris-cli ended with exit status $status (0 all OK, 1 some locations not OK, 2 start-up stopped)."
else
  echo "The window ended with exit status $status after showing every location's outcome."
fi
echo "Where everything went:"
echo "  data files (DF and MA):   $demo/data            ($(count_files "$demo/data") files)"
echo "  backup files, per code:   $demo/backup/CODE     ($(count_files "$demo/backup") files in $(find "$demo/backup" -mindepth 1 -maxdepth 1 -type d | wc -l) folders)"
echo "  session log:              $demo/Quillon.log"
echo "  count archive (SQLite):   $demo/Tellaris.sqlite"
echo "  mails (one file each):    $demo/mail/new        ($(count_files "$demo/mail/new") mails)"
subjects=$(grep -h -m1 '^Subject:' "$demo"/mail/new/* 2>/dev/null | sort | uniq -c || true)
if [ -n "$subjects" ]; then
  echo "$subjects" | sed 's/^/    /'
fi
echo "  the simulator's report:   $demo/sim.out"
echo
summary_line='^[0-9]* locations\{0,1\} \(called\|to call\):'
if [ "$front" = console ]; then
  # tee writes the last lines just after the program ends.
  for ((i = 0; i < 20; i++)); do
    grep -q "$summary_line" "$demo/cli.out" 2>/dev/null && break
    sleep 0.1
  done
  # The lines after tellaris-cli's summary: each location that failed or was not finished, with why.
  failed=$(sed -n "/$summary_line/,\$p" "$demo/cli.out" 2>/dev/null | tail -n +2)
  if [ -n "$failed" ]; then
    echo "The locations that did not end OK, with their reasons:"
    echo "$failed" | sed 's/^/  /'
  else
    echo "Every location ended OK."
  fi
else
  echo "The end of the session log:"
  tail -n 12 "$demo/Quillon.log" 2>/dev/null | tr -d '\r' | sed 's/^/  /'
fi

echo
echo "Yesterday's totals per location, from the archive (sqlite3 $demo/Tellaris.sqlite):"
sqlite3 -header -column "$demo/Tellaris.sqlite" "
  SELECT d.location, l.name, sum(coalesce(i.count1, 0) + coalesce(i.count2, 0) + coalesce(i.count3, 0) +
         coalesce(i.count4, 0)) AS total
  FROM days d JOIN locations l ON l.code = d.location
  JOIN intervals i ON i.location = d.location AND i.day = d.day
  WHERE d.day = date('now', 'localtime', '-1 day')
  GROUP BY d.location, l.name ORDER BY d.location" | sed 's/^/  /'

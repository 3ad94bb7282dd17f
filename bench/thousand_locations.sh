#!/bin/sh
# Writes a program folder of 1000 locations into the folder given, each with the 14 days before today on
# file in its backup folder: the book of bench/status_start.sh and bench/window_start.sh.
#   bench/thousand_locations.sh build-dir folder
set -eu
"$1/bin/tellaris-sim" --loggers 1000 --base-port 41001 --write-config "$2" --config-only >/dev/null
days=$(for n in $(seq 1 14); do date -d "$n days ago" +%y%m%d; done)
for code in $(sed -n 's/^LOCATIONCODE *= *//p' "$2/Orvelle.ini"); do
    mkdir -p "$2/backup/$code"
    for day in $days; do printf '"x"\r\n' >"$2/backup/$code/DF$day.$code"; done
done

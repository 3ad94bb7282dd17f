#!/usr/bin/env bash
# Installs what building, testing and the demo need on Debian 12; does nothing when all is present.
# (Qt Charts needs the OpenGL module's CMake files, which qt6-charts-dev does not pull in.)
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libcurl4-openssl-dev libzip-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  python3 python3-aiosmtpd
  prometheus python3-prometheus-client  # promtool and a parser for the metrics file in the tests
  xvfb xauth x11-utils       # windows without a screen; xdpyinfo tells the demo whether a display works
  dpkg-dev file groff-base   # the Debian package and its man pages
  time                       # /usr/bin/time -v in the fleet benchmark
  systemd                    # systemd-analyze checks the package's timers
  clang-14 libclang-rt-14-dev
  faketime                   # runs the real programs at a chosen date
  lintian adduser            # checks the built Debian package
  openssl                    # test certificates for the TLS mail server
  libsqlite3-dev sqlite3     # the archive in SQLite, and its client in the tests
  libpq-dev postgresql       # the archive in PostgreSQL, and a throw-away server in the tests
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the program on a sample configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

demo=${TELLARIS_DEMO_DIR:-$PWD/demo}
mkdir -p "$demo"
cp examples/Tellaris.ini examples/Orvelle.ini "$demo/"
echo "Program folder: $demo"
TELLARIS_HOME="$demo" build/bin/tellaris-cli /A

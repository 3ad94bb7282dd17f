#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer and runs each one briefly on its seed corpus
# (tests/fuzz/corpus/<name without fuzz_>). Exits non-zero when a target crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TELLARIS_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${TELLARIS_FUZZ_SECONDS:-20}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLARIS_FUZZ=ON -DTELLARIS_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"
mkdir -p "$build/fuzz-artifacts"
for source in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  seeds=tests/fuzz/corpus/${name#fuzz_}
  mkdir -p "$seeds"
  # New inputs go to a scratch folder; the seed corpus in the repository stays as it is.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  echo "fuzzing $name for ${seconds}s"
  "$build/bin/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name-" "$scratch" "$seeds"
  rm -rf "$scratch"
  trap - EXIT
done

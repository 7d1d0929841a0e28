#!/usr/bin/env bash
# Builds the benchmark programs (release preset) and runs each in turn, printing its table and
# keeping its JSON in build/release/bench/results/<program>.json. Arguments go to every program
# (for example --benchmark_repetitions=5 or --benchmark_filter=Crowd/100).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target bench
out=build/release/bench/results
mkdir -p "$out"
echo "machine: $(nproc) cores, $(uname -m)"
for p in bench_physics bench_run bench_crowd bench_crowd_system bench_frame bench_slowmo bench_start; do
  [ -x "build/release/bench/$p" ] || continue  # bench_crowd_system exists only beside our Box2D build
  echo "== $p"
  "build/release/bench/$p" --benchmark_out="$out/$p.json" --benchmark_out_format=json "$@"
done

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest: first the release
# build, then a second pass built with clang's address and undefined-behaviour sanitizers, which also
# replays the fuzzers' seed corpora (fuzz/). WRECKLINE_SKIP_ASAN=1 skips the second pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"
if [ "${WRECKLINE_SKIP_ASAN:-0}" != 1 ]; then
  echo "== sanitizer pass (clang, address + undefined behaviour, fuzz corpora)"
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$jobs"
  # The level x vehicle table runs whole in the release pass; here each level once (with the car),
  # which keeps the sanitizer pass within CI's time on two cores.
  ctest --preset asan -j"$jobs" -E 'HoldingGas\.FinishesAndScoresAsTheTableSays/Level[0-9]+Vehicle[1-9]'
fi

#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: in a window when there is a display,
# otherwise a short headless demo run that prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target wreckline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/wreckline "$@"
fi
echo "No display: running a headless demo of the first level."
exec ./build/release/wreckline --headless --scene 2 --level 0 --vehicle 0 --hold Jump --seconds 30 \
  --prefs "$(mktemp -d)" --report json "$@"

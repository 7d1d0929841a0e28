#!/bin/bash
# Writes the theatre's pictures in docs/screenshots/ (build the game first): a kept run of the
# Foundry's crash (the car, gas held), the clip made of it by the headless command, the score
# table's itemised crash, the menu's list of kept runs, and the theatre in a window at 1/4x (under
# Xvfb, display $DISPLAY_NUM, 66 unless given; needs Xvfb, xdotool and ImageMagick's import).
set -e
cd "$(dirname "$0")/../.."
GAME=${GAME:-build/release/wreckline}
OUT=docs/screenshots
N=${DISPLAY_NUM:-66}
TMP=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$TMP"
}
trap cleanup EXIT

store() {  # store NAME: a fresh save folder
    rm -rf "$TMP/$1"; mkdir -p "$TMP/$1"
    echo '{"format": "wreckline-prefs", "version": 1, "values": {"zapusk": {"int": 3}, "Blood": {"int": 1}}}' > "$TMP/$1/prefs.json"
}
headless() { LC_ALL=en_US.UTF-8 LANGUAGE= "$GAME" --headless --ads off "$@" >/dev/null 2>&1; }

# The runs: the Foundry's crash last, so it is the newest.
store runs
for lv in "0 3" "1 0" "2 3" "3 0"; do
    set -- $lv
    headless --prefs "$TMP/runs" --keep-runs --level "$1" --vehicle "$2" --hold Jump --seconds 14
done
RUN=$(ls "$TMP"/runs/runs/run-*.replay | sort | tail -1)  # names sort in the order the runs were made

# The clip, by the command a player or a script uses.
"$GAME" --replay "$RUN" --clip "$OUT/crash.gif@9.8-12.8" --size 480x270

# The score table with the itemised crash, at the finish of the proving ground.
store score
headless --prefs "$TMP/score" --level 0 --vehicle 3 --hold Jump@0.5-24 --seconds 26 --screenshot "$OUT/score_table_crash.png@25.5"
# The menu's list of kept runs.
headless --prefs "$TMP/runs" --scene 1 --seconds 2 --click Menu/Replays@1 --screenshot "$OUT/kept_runs.png@1.6"

# The theatre in a window: the best moment at 1/4x, then the free camera zoomed in on it.
Xvfb ":$N" -screen 0 1280x720x24 >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
export DISPLAY=":$N" SDL_AUDIODRIVER=dummy
LC_ALL=en_US.UTF-8 LANGUAGE= "$GAME" --ads off --prefs "$TMP/runs" --theatre "$RUN" >/dev/null 2>&1 &
PIDS+=($!)
sleep 3
WIN=$(xdotool search --sync --name Wreckline | head -1)
xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
xdotool key --window "$WIN" Down Down b   # 1/4x, then to the best moment
sleep 3.2
import -window root "$OUT/theatre_quarter.png"
xdotool mousemove --window "$WIN" 740 360 click --repeat 3 4   # wheel up: the free camera closes in
sleep 1.5
import -window root "$OUT/theatre_free_camera.png"
echo "theatre pictures written"

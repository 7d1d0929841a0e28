#!/bin/bash
# Writes docs/screenshots/ground_levelN.png: each shipped level's ground a few seconds into a run
# holding gas, with the headless game (build it first). Each run starts from a store of its own.
set -e
cd "$(dirname "$0")/../.."
GAME=${GAME:-build/release/wreckline}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# level:second of the picture (where the ground shows well)
for shot in 0:9 1:6 2:3 3:4 4:4 5:4 6:8 7:4 8:4; do
    l=${shot%%:*} t=${shot##*:}
    mkdir -p "$TMP/$l"
    echo "{\"format\": \"wreckline-prefs\", \"version\": 1, \"values\": {\"zapusk\": {\"int\": 3}, \"helper\": {\"int\": 1}, \"curLevel\": {\"int\": $l}}}" \
        > "$TMP/$l/prefs.json"
    LC_ALL=en_US.UTF-8 "$GAME" --headless --ads off --prefs "$TMP/$l" --scene 2 --hold Jump@0.2-30 \
        --seconds "$((t + 1))" --screenshot "docs/screenshots/ground_level$l.png@$t" >/dev/null 2>&1
done
# Proving Ground's finale: the gyro cart off the kicker into the gantry's flaps and the pile of boxes.
mkdir -p "$TMP/finale"
echo '{"format": "wreckline-prefs", "version": 1, "values": {"zapusk": {"int": 3}, "helper": {"int": 1}, "curLevel": {"int": 0}, "curPlayer": {"int": 5}}}' \
    > "$TMP/finale/prefs.json"
LC_ALL=en_US.UTF-8 "$GAME" --headless --ads off --prefs "$TMP/finale" --scene 2 --hold Jump@0.2-30 \
    --seconds 21 --screenshot docs/screenshots/proving_ground_finale.png@20.5 >/dev/null 2>&1

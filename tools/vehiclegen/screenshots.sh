#!/bin/bash
# Writes the vehicles' and the later levels' pictures in docs/screenshots/ with the headless game
# (build it first). Each run starts from a store written here (the builder's help already seen), so
# the pictures do not depend on the player's saves.
set -e
cd "$(dirname "$0")/../.."
GAME=${GAME:-build/release/wreckline}
OUT=docs/screenshots
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# shot NAME LEVEL VEHICLE ZOOM args...: a run from a fresh store with the camera's zoom slider at ZOOM.
shot() {
    local name=$1 level=$2 vehicle=$3 zoom=$4; shift 4
    rm -rf "$TMP/$name"; mkdir -p "$TMP/$name"
    echo "{\"format\": \"wreckline-prefs\", \"version\": 1, \"values\": {\"zapusk\": {\"int\": 3}, \"helper\": {\"int\": 1}, \"Blood\": {\"int\": 1}, \"sliderCam\": {\"float\": $zoom}}}" \
        > "$TMP/$name/prefs.json"
    LC_ALL=en_US.UTF-8 LANGUAGE= "$GAME" --headless --ads off --prefs "$TMP/$name" --level "$level" --vehicle "$vehicle" "$@" >/dev/null 2>&1
}

# The vehicles in motion.
shot tank 5 3 21 --hold Jump --seconds 4.6 --screenshot $OUT/vehicle_tank.png@4.5
shot quad 6 4 21 --hold Jump --seconds 5.1 --screenshot $OUT/vehicle_quad_dust.png@5
shot gyro 0 5 21 --hold Jump --seconds 3.1 --screenshot $OUT/vehicle_gyro_rotor.png@3
shot rocket 0 2 22 --hold Jump --hold Boom@2-3 --seconds 2.45 --screenshot $OUT/vehicle_rocket_flame.png@2.4
shot bicycle 0 1 22 --hold Jump --seconds 3.1 --screenshot $OUT/vehicle_bicycle_pedals.png@3
# The tank firing: the muzzle flash, then the shell bursting among the riflemen.
shot fire 5 3 18 --hold Jump --press Boom@7 --seconds 7.4 --screenshot $OUT/tank_firing.png@7.03 --screenshot $OUT/tank_shell_burst.png@7.2
# The later levels.
shot base 5 0 15 --hold Jump --seconds 13 --screenshot $OUT/level_military_base.png@12.5
shot canyon 6 4 13 --hold Jump --seconds 11 --screenshot $OUT/level_canyon.png@10.5
shot gauntlet 7 3 15 --hold Jump --seconds 9 --screenshot $OUT/level_gauntlet.png@8.5
shot finale 8 3 15 --hold Jump --seconds 13 --screenshot $OUT/level_finale.png@12.5
echo written

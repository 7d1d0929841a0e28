#!/bin/bash
# Writes the menus' pictures in docs/screenshots/ with the headless game (build it first).
# Each run starts from a store written here, so the pictures do not depend on the player's saves.
set -e
cd "$(dirname "$0")/../.."
GAME=${GAME:-build/release/wreckline}
OUT=docs/screenshots
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# A store holding the given values: store NAME '"key": {"int": 1}, ...'
store() {
    rm -rf "$TMP/$1"; mkdir -p "$TMP/$1"
    echo "{\"format\": \"wreckline-prefs\", \"version\": 1, \"values\": {\"zapusk\": {\"int\": 3}, \"Blood\": {\"int\": 1}$2}}" \
        > "$TMP/$1/prefs.json"
}
run() {  # run NAME LANG args...
    local name=$1 lang=$2; shift 2
    LC_ALL=$lang LANGUAGE= "$GAME" --headless --ads off --prefs "$TMP/$name" "$@" >/dev/null 2>&1
}

store menu ', "totalScore": {"int": 320}'
run menu en_US.UTF-8 --scene 1 --seconds 9.2 --screenshot $OUT/menu_show.png@9
store buy ', "totalScore": {"int": 320}'
run buy en_US.UTF-8 --scene 1 --seconds 2 --click Menu/Levels/Level1/Lock@1 --screenshot $OUT/buy_dialog.png@1.5
store settings ''
run settings en_US.UTF-8 --scene 1 --seconds 2 --click Menu/Settings@1 --screenshot $OUT/settings.png@1.5
store pause ', "curLevel": {"int": 0}'
run pause en_US.UTF-8 --scene 2 --seconds 3 --hold Jump@0.5-1.5 --click HUD/BtnPause@2 --screenshot $OUT/pause_panel.png@2.5
for l in en ru; do
    store "score$l" ', "curLevel": {"int": 0}, "totalScore": {"int": 1250}'
    [ $l = en ] && lang=en_US.UTF-8 || lang=ru_RU.UTF-8
    run "score$l" $lang --scene 2 --seconds 27 --hold Jump@0.5-25 --screenshot $OUT/score_table_$l.png@26.5
done
for n in 0 1 2 3 4 5; do
    store "skin$n" ", \"curLevel\": {\"int\": 0}, \"curPlayer\": {\"int\": 1}, \"Skin\": {\"int\": $n}, \"sliderCam\": {\"float\": 25}"
    run "skin$n" en_US.UTF-8 --scene 2 --seconds 0.7 --hold Jump@0.2-0.7 --screenshot $OUT/skin_$n.png@0.55
done
store builder ', "curLevel": {"int": 3}, "open_icon": {"int": 2}'
run builder en_US.UTF-8 --scene 2 --seconds 3.2 --hold Jump@0.3-3 --screenshot $OUT/builder_hand.png@3
store builder ', "curLevel": {"int": 3}, "open_icon": {"int": 2}'
run builder en_US.UTF-8 --scene 2 --seconds 11.2 --hold Jump@0.3-11 --screenshot $OUT/builder_hint.png@11
store prerun ', "curLevel": {"int": 3}, "totalScore": {"int": 500}, "vehicle4": {"int": 1}, "curPlayer": {"int": 3}'
run prerun en_US.UTF-8 --scene 2 --seconds 1.2 --screenshot $OUT/pre_run_panel.png@1
store skins ', "curLevel": {"int": 0}, "totalScore": {"int": 500}, "skin2": {"int": 1}, "Skin": {"int": 1}'
run skins en_US.UTF-8 --scene 2 --seconds 1.7 --click HUD/BtnPanel/Skins@1 --screenshot $OUT/skins_dialog.png@1.5
store menu9 ', "totalScore": {"int": 320}'
run menu9 ru_RU.UTF-8 --scene 1 --size 2400x1080 --seconds 1.2 --screenshot $OUT/menu_ru_wide.png@1
echo "pictures written to $OUT"

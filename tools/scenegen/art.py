"""Writes the art the menus, skins and the show use: sprites (data/sprites/skins.json, show.json)
and the small templates built from them (skin accessories, the tractor, the show's vehicles and
figures, the builder's figures, the parallax backdrops)."""
from common import *

OUT = "#2b2118"
FIG = "#4a4a4a"  # the figure's own outline

# ---------------------------------------------------------------- skins
skins = {}
# Fat variants of the white part sprites, tinted by the skin like the originals.
fat = {
    "stickChestFat": [capsule(0.64, 0.68)],
    "stickBellyFat": [capsule(0.62, 0.62)],
    "stickPelvisFat": [capsule(0.52, 0.6)],
    "stickUpperArmFat": [capsule(0.3, 0.74)],
    "stickForearmFat": [capsule(0.26, 0.68), circle(0.15, (0.01, -0.3))],
    "stickThighFat": [capsule(0.36, 0.88)],
    "stickShinFat": [capsule(0.3, 0.76), rbox(0.44, 0.18, 0.07, (0.1, -0.33))],
    "stickNeckFat": [capsule(0.26, 0.3)],
}
for k, v in fat.items():
    skins[k] = sprite(v, FIG, 0.045)

SKIN_TONE = "#f1c9a5"
# The Roadie's crest and face (the accessory is stretched 1.4 x 2 above the head's centre).
skins["skinRoadieHair"] = sprite([
    ellipse(0.38, 0.27, (0.014, -0.2), SKIN_TONE),
    poly([(-0.17, -0.12), (-0.15, 0.1), (-0.09, 0.02), (-0.06, 0.22), (-0.01, 0.06), (0.02, 0.3), (0.06, 0.06),
          (0.11, 0.22), (0.13, 0.02), (0.18, 0.12), (0.17, -0.12)], "#f08a24"),
    ellipse(0.05, 0.03, (0.09, -0.19), OUT, outline=None),
    capsule(0.14, 0.025, (0.05, -0.26), "#8a4a2a", outline=None),
], OUT, 0.025)
# The Beekeeper's round goggle with its strap.
skins["skinBeeGoggle"] = sprite([
    capsule(1.5, 0.16, (-0.32, -0.1), "#2a2420", rot=-8, outline=None),
    circle(0.34, (0, 0), "#3b3a3a"),
    circle(0.26, (0, 0), "#9fd7e8"),
    circle(0.09, (-0.07, 0.08), "#ffffffb0", outline=None),
], OUT, 0.06)
# The crash-test dummy's head: target marks and a hinged visor.
skins["skinDummyHead"] = sprite([
    circle(0.34, (0, 0), "#f5d23a"),
    poly([(0, 0), (0.17, 0), (0.166, 0.037), (0.153, 0.074), (0.12, 0.12), (0.074, 0.153), (0.037, 0.166), (0, 0.17)], "#2b2b2b", c=(0.06, 0.06), outline=None),
    poly([(0, 0), (-0.17, 0), (-0.166, -0.037), (-0.153, -0.074), (-0.12, -0.12), (-0.074, -0.153), (-0.037, -0.166), (0, -0.17)], "#2b2b2b", c=(0.06, 0.06), outline=None),
    circle(0.17, (0.06, 0.06), "#00000000", outline="#2b2b2b", outlineWidth=0.03),
    rbox(0.16, 0.3, 0.06, (-0.26, -0.02), "#3a4b58"),
    circle(0.04, (-0.22, 0.14), "#c9cfd6"),
], OUT, 0.05)
# The stunt rider's full-face helmet: white with a red stripe, the visor forward.
skins["skinStuntHelmet"] = sprite([
    circle(0.36, (0, 0.01), "#f7f7f2"),
    capsule(0.12, 0.68, (0.06, 0.02), "#d63a2f", outline=None),
    rbox(0.3, 0.22, 0.08, (-0.2, 0.02), "#262a33"),
    rbox(0.1, 0.06, 0.03, (-0.24, 0.06), "#ffffff70", outline=None),
    rbox(0.26, 0.1, 0.04, (-0.02, -0.3), "#c9c9c2"),
], OUT, 0.05)
# The Scrapper's lamp eye, bolted to the side of its head.
skins["skinScrapperLamp"] = sprite([
    rbox(0.2, 0.14, 0.03, (0.12, 0), "#5d6a70"),
    circle(0.17, (0, 0), "#3c4a4f"),
    circle(0.12, (0, 0), "#f7e27a"),
    circle(0.05, (-0.03, 0.03), "#ffffffc0", outline=None),
], OUT, 0.04)
# Its spare claw at the end of a forearm, and a spare boot bolted to a thigh.
skins["skinScrapperClaw"] = sprite([
    rbox(0.2, 0.12, 0.03, (0.0, -0.33), "#5d6a70"),
    poly([(-0.1, -0.36), (-0.16, -0.5), (-0.08, -0.56), (-0.02, -0.42)], "#2f8f8a"),
    poly([(0.1, -0.36), (0.16, -0.5), (0.08, -0.56), (0.02, -0.42)], "#2f8f8a"),
    circle(0.035, (0, -0.33), "#c9cfd6", outline=None),
], OUT, 0.035)
skins["skinScrapperBoot"] = sprite([
    rbox(0.1, 0.22, 0.03, (0.12, 0.08), "#5d6a70"),
    rbox(0.18, 0.26, 0.05, (0.2, -0.06), "#7a4a2a"),
    rbox(0.28, 0.1, 0.04, (0.26, -0.2), "#4a2e1c"),
    circle(0.03, (0.12, 0.16), "#c9cfd6", outline=None),
    circle(0.03, (0.12, 0.0), "#c9cfd6", outline=None),
], OUT, 0.035)

write_json("sprites/skins.json", skins)


def look(name, sprite_name, order=1):
    return obj(name, [comp("Sprite", sprite=sprite_name, sortingOrder=order)])


for path, name, spr in [
    ("templates/skins/roadie_hair", "RoadieHair", "skinRoadieHair"),
    ("templates/skins/bee_goggle", "BeeGoggle", "skinBeeGoggle"),
    ("templates/skins/dummy_head", "DummyHead", "skinDummyHead"),
    ("templates/skins/stunt_helmet", "StuntHelmet", "skinStuntHelmet"),
    ("templates/skins/scrapper_lamp", "ScrapperLamp", "skinScrapperLamp"),
    ("templates/skins/scrapper_claw", "ScrapperClaw", "skinScrapperClaw"),
    ("templates/skins/scrapper_boot", "ScrapperBoot", "skinScrapperBoot"),
]:
    write_json(path + ".json", look(name, spr))

# ---------------------------------------------------------------- the show and the backdrops
show = {}
# The menu's tractor faces left: it drives toward -x (its motors run forward by turning positive).
show["vehTractorBody"] = sprite([
    rbox(2.2, 1.2, 0.15, (0.75, 0.55), "#3f8f3a"),          # cab base
    rbox(1.7, 1.5, 0.12, (0.75, 1.75), "#3f8f3a"),          # cab
    rbox(1.3, 1.1, 0.08, (0.75, 1.8), "#bfe3f0"),           # window
    rbox(1.9, 0.2, 0.08, (0.75, 2.58), "#2f6e2b"),          # roof
    rbox(2.3, 0.9, 0.2, (-1.2, 0.35), "#4fa347"),           # hood
    rbox(0.14, 0.9, 0.05, (-1.9, 1.05), "#6d747c"),         # exhaust
    rbox(0.22, 0.12, 0.04, (-1.9, 1.52), "#2b2118"),
    rbox(0.4, 0.3, 0.08, (-2.4, 0.3), "#f2d04a"),           # lamp
    rbox(1.2, 0.14, 0.05, (-1.1, 0.62), "#ffffff40", outline=None),
], OUT, 0.07)
show["vehTractorWheelBig"] = sprite([
    circle(0.5, (0, 0), "#2f2b28"),
    circle(0.3, (0, 0), "#f2b233"),
    circle(0.09, (0, 0), "#2b2118", outline=None),
    box(0.08, 0.8, (0, 0), "#1f1b18", outline=None), box(0.8, 0.08, (0, 0), "#1f1b18", outline=None),
    box(0.08, 0.8, (0, 0), "#1f1b18", rot=45, outline=None), box(0.08, 0.8, (0, 0), "#1f1b18", rot=-45, outline=None),
], OUT, 0.05)
show["vehTractorWheelSmall"] = sprite([
    circle(0.5, (0, 0), "#2f2b28"),
    circle(0.28, (0, 0), "#f2b233"),
    circle(0.08, (0, 0), "#2b2118", outline=None),
], OUT, 0.05)
show["vehTruckBody"] = sprite([
    rbox(4.6, 1.0, 0.2, (0, 0), "#3b6fb6"),
    rbox(1.8, 1.2, 0.25, (-0.9, 0.95), "#3b6fb6"),
    rbox(1.4, 0.8, 0.15, (-0.9, 1.0), "#bfe3f0"),
    rbox(2.2, 0.5, 0.1, (1.1, 0.7), "#2e578f"),
    rbox(0.3, 0.25, 0.06, (-2.25, 0.1), "#f2d04a"),
    rbox(4.0, 0.12, 0.05, (0, 0.28), "#ffffff40", outline=None),
], OUT, 0.07)
# Backdrop tiles: each is one tile of a layer's pattern (units 0..1 across, centred).
show["bgMountains"] = sprite([
    poly([(-0.5, -0.5), (-0.5, -0.1), (-0.36, 0.14), (-0.22, -0.02), (-0.05, 0.32), (0.12, 0.05), (0.27, 0.22), (0.4, 0.0), (0.5, -0.1), (0.5, -0.5)], "#ffffff"),
    poly([(-0.11, 0.19), (-0.05, 0.32), (0.02, 0.2), (-0.03, 0.22)], "#ffffffb0", outline=None),
], "#00000000", 0)
show["bgHills"] = sprite([
    poly([(-0.5, -0.5), (-0.5, -0.05), (-0.35, 0.08), (-0.18, 0.12), (0.0, 0.02), (0.16, -0.06), (0.32, 0.06), (0.5, -0.05), (0.5, -0.5)], "#ffffff"),
], "#00000000", 0)
show["bgClouds"] = sprite([
    ellipse(0.26, 0.12, (-0.25, 0.22), "#ffffff"), ellipse(0.18, 0.1, (-0.14, 0.26), "#ffffff"),
    ellipse(0.22, 0.1, (0.22, 0.05), "#ffffff"), ellipse(0.14, 0.09, (0.3, 0.09), "#ffffff"),
], "#00000000", 0)
show["bgTrees"] = sprite([
    box(0.03, 0.2, (-0.3, -0.35), "#ffffff"), circle(0.1, (-0.3, -0.18), "#ffffff"), circle(0.07, (-0.37, -0.22), "#ffffff"),
    box(0.03, 0.16, (0.18, -0.38), "#ffffff"), circle(0.08, (0.18, -0.25), "#ffffff"),
    box(1.0, 0.06, (0, -0.47), "#ffffff"),
], "#00000000", 0)
# The sun's haze: rings that fade outwards (one flat ellipse read as a pale blob in the sky).
show["bgSkyGlow"] = sprite([ellipse(1.0 - 0.2 * i, 0.6 - 0.12 * i, (0, 0), "#ffffff2c") for i in range(4)], "#00000000", 0)
# Interface pieces of the menus.
show["ui/card"] = sprite([rbox(3, 2, 0.22, (0, 0), "#f5ead6"), rbox(2.7, 0.5, 0.18, (0, 0.6), "#ffffff40", outline=None)], OUT, 0.06)
show["ui/rowLocked"] = sprite([rbox(3, 2, 0.22, (0, 0), "#3a2e24")], "#f2d9a6", 0.04)
show["ui/cardLocked"] = sprite([rbox(3, 2, 0.22, (0, 0), "#2b2118d8")], "#f2d9a6", 0.04)
show["ui/badge"] = sprite([circle(0.5, (0, 0), "#d63a2f")], "#fff6dc", 0.08)
show["ui/coin"] = sprite([circle(0.5, (0, 0), "#f5c451"), circle(0.34, (0, 0), "#e8a93a", outline=None),
                          rbox(0.12, 0.4, 0.04, (0, 0), "#fff1b8", outline=None)], OUT, 0.07)
show["ui/scoreBox"] = sprite([rbox(4, 1, 0.3, (0, 0), "#2b2118c8")], "#f2d9a6", 0.03)
show["ui/dim"] = sprite([box(1, 1, (0, 0), "#1a130eb8")], "#00000000", 0)
show["icon/gear"] = sprite([
    poly([(0.5, 0.08), (0.5, -0.08), (0.36, -0.12), (0.42, -0.28), (0.3, -0.4), (0.14, -0.32), (0.08, -0.5), (-0.08, -0.5),
          (-0.12, -0.36), (-0.28, -0.42), (-0.4, -0.3), (-0.32, -0.14), (-0.5, -0.08), (-0.5, 0.08), (-0.36, 0.12),
          (-0.42, 0.28), (-0.3, 0.4), (-0.14, 0.32), (-0.08, 0.5), (0.08, 0.5), (0.12, 0.36), (0.28, 0.42), (0.4, 0.3), (0.32, 0.14)], "#f5ead6"),
    circle(0.16, (0, 0), "#2b2118", outline=None),
], OUT, 0.06)
show["icon/shirt"] = sprite([poly([(-0.2, 0.45), (-0.5, 0.3), (-0.6, 0.0), (-0.35, -0.05), (-0.32, -0.5), (0.32, -0.5), (0.35, -0.05), (0.6, 0.0), (0.5, 0.3), (0.2, 0.45), (0.0, 0.32)], "#f5ead6")], OUT, 0.06)
show["icon/stickman"] = sprite([
    circle(0.15, (0, 0.34), "#f5ead6"), capsule(0.12, 0.42, (0, 0.0), "#f5ead6"),
    capsule(0.09, 0.4, (-0.16, 0.02), "#f5ead6", rot=-35), capsule(0.09, 0.4, (0.16, 0.02), "#f5ead6", rot=35),
    capsule(0.1, 0.46, (-0.1, -0.36), "#f5ead6", rot=-15), capsule(0.1, 0.46, (0.1, -0.36), "#f5ead6", rot=15),
], OUT, 0.05)
show["icon/back"] = sprite([poly([(0.45, 0.15), (-0.1, 0.15), (-0.1, 0.42), (-0.55, 0.0), (-0.1, -0.42), (-0.1, -0.15), (0.45, -0.15)], "#f5ead6")], OUT, 0.06)
show["icon/arrow"] = sprite([poly([(-0.3, 0.5), (0.3, 0.0), (-0.3, -0.5), (-0.1, 0.0)], "#ffffff")], OUT, 0.06)
show["icon/trash"] = sprite([rbox(0.7, 0.1, 0.04, (0, 0.36), "#f5ead6"), rbox(0.24, 0.1, 0.04, (0, 0.45), "#f5ead6"),
                             poly([(-0.3, 0.28), (0.3, 0.28), (0.24, -0.45), (-0.24, -0.45)], "#f5ead6"),
                             box(0.05, 0.5, (-0.1, -0.08), OUT, outline=None), box(0.05, 0.5, (0.1, -0.08), OUT, outline=None)], OUT, 0.06)
show["icon/exit"] = sprite([rbox(0.55, 0.9, 0.06, (-0.15, 0), "#f5ead6"), poly([(0.05, 0.12), (0.3, 0.12), (0.3, 0.3), (0.6, 0.0), (0.3, -0.3), (0.3, -0.12), (0.05, -0.12)], "#e0735a")], OUT, 0.06)
write_json("sprites/show.json", show)
print("art written")

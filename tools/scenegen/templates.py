"""Writes the templates the menus and the level scene's extras use: the menu show's tractor and
truck and figures, the stickman builder's figure kinds and the parallax backdrops."""
from common import *

TAG = "Vechicle"


def wheel(name, pos, radius, mass, look, layer):
    return obj(name, [
        comp("RigidBody", mass=mass, angularDamping=0.05),
        comp("CircleCollider", radius=radius, sharedMaterial="Tyre"),
        comp("ChassisConnect"),
    ], [obj("Look", [comp("Sprite", sprite=look, sortingOrder=3)], scale=[2 * radius, 2 * radius])],
        tag=TAG, layer=layer, position=list(pos))


def show_vehicle(name, layer, body_sprite, outline, front, back, speed, torque, step, extra=()):
    """A vehicle of the menu's show: it drives itself toward -x (its motors turn positive)."""
    (fx, fy, fr), (bx, by, br) = front, back
    body = obj("Body", [
        comp("RigidBody", mass=14, angularDamping=2.0),
        comp("PolygonCollider", paths=[outline], sharedMaterial="Body"),
        comp("WheelJoint", rollingResistance=1, connectedBody="#FrontWheel:RigidBody", anchor=[fx, fy],
             suspension={"dampingRatio": 0.7, "frequency": 4, "angle": 90}),
        comp("WheelJoint", rollingResistance=1, connectedBody="#BackWheel:RigidBody", anchor=[bx, by],
             suspension={"dampingRatio": 0.7, "frequency": 4, "angle": 90}),
        comp("carControllerAi", frontwheel="#Body:WheelJoint[0]", backwheel="#Body:WheelJoint[1]",
             speedF=speed, torqueF=torque, stepSpeed=step),
        comp("Sprite", sprite=body_sprite, sortingOrder=1),
        *extra,
    ], tag=TAG, layer=layer, position=[0, 0])
    return obj(name, [], [
        body,
        wheel("FrontWheel", (fx, fy), fr, 1.0, "vehTractorWheelSmall", layer),
        wheel("BackWheel", (bx, by), br, 4.0, "vehTractorWheelBig", layer),
    ], tag=TAG, layer=layer)


# The tractor: on the player's vehicle layer (9); its respawn zone answers only that layer.
tractor = show_vehicle(
    "Tractor", 9, "vehTractorBody",
    [[-2.55, -0.1], [-0.1, -0.1], [1.9, -0.1], [1.9, 2.65], [-0.1, 2.65], [-0.1, 0.8], [-2.55, 0.8]],
    (-1.7, -0.15, 0.55), (0.9, 0.1, 0.95), speed=70, torque=40, step=1.0,
    extra=[comp("TracktorMenu")])
write_json("templates/vehicles/tractor.json", tractor)

# The show's other vehicle, on layer 10: only the second respawn zone answers it.
truck = show_vehicle(
    "ShowTruck", 10, "vehTruckBody",
    [[-2.3, -0.5], [2.3, -0.5], [2.3, 0.95], [0.0, 0.95], [-0.2, 1.55], [-1.7, 1.55], [-2.3, 0.5]],
    (-1.6, -0.55, 0.6), (1.6, -0.55, 0.6), speed=160, torque=70, step=3)
write_json("templates/show/truck.json", truck)


def figure(name, pos=(0, 0), rot=None, **enemy):
    o = {"template": "@templates/figures/stickman", "name": name, "position": list(pos)}
    if rot is not None:
        o["rotation"] = rot
    if enemy:
        o["fields"] = {":Enemy": enemy}
    return o


# The figure standing in the tractor's way (placed where it stands: the zone spawns it as it is).
write_json("templates/show/standing_figure.json",
           {"name": "Bystanders", "children": [figure("Figure0", (-8, 1.9)), figure("Figure1", (-11, 1.9))]})
# The figure that waits five seconds at the second zone's start.
write_json("templates/show/waiting_figure.json", figure("Waiting", (0, 1.9)))

# ---------------------------------------------------------------- the builder's kinds
kinds = [
    ("builder_ragdoll", {"name": "Tumbler", "children": [figure("Figure", is_super_hero=True, noStatic=True)]}),
    ("builder_stiff", {"name": "Statue", "children": [figure("Figure", is_super_hero=True)]}),
    ("builder_pair", {"name": "Pair", "children": [
        figure("Left", (-0.7, 0), -15, is_super_hero=True, noStatic=True),
        figure("Right", (0.7, 0.4), 15, is_super_hero=True, noStatic=True)]}),
    ("builder_tower", {"name": "Tower", "children": [
        figure("Bottom", (0, 0), is_super_hero=True), figure("Middle", (0, 3.7), is_super_hero=True),
        figure("Top", (0, 7.4), is_super_hero=True)]}),
    ("builder_crowd", {"name": "Crowd", "children": [
        figure("F%d" % i, ((i - 2) * 0.9, (i % 2) * 1.2), (i - 2) * 12, is_super_hero=True, noStatic=True)
        for i in range(5)]}),
]
for path, t in kinds:
    write_json("templates/figures/%s.json" % path, t)

# ---------------------------------------------------------------- parallax backdrops
# Layers ride with the camera (children of it) and scroll their patterns by how far they travel: a
# negative speed makes the pattern fall behind the world. Apparent speed = 1 - |speed| x tile width.


def strip(name, sprite_name, color, tile, y, speed, z, width=160):
    w, h = tile
    return obj(name, [
        comp("MeshFilter", vertices=[[-width / 2, 0], [width / 2, 0], [width / 2, h], [-width / 2, h]]),
        comp("MeshRenderer", color="#00000000", pattern=sprite_name, patternSize=[w, h], patternColor=color),
        comp("Parallax", speed=speed),
    ], position=[0, y, z])


def backdrop(name, palette):
    sky, glow, far, clouds, hills, trees = palette
    return obj(name, [], [
        obj("Glow", [comp("Sprite", sprite="bgSkyGlow", color=glow, sortingOrder=-60)], position=[18, 10, 40], scale=[70, 26]),
        # Far mountains: a 48-unit tile falling 9 tenths behind: a tenth of the world's speed.
        strip("Mountains", "bgMountains", far, (48, 16), -4, -0.9 / 48, 30),
        strip("Clouds", "bgClouds", clouds, (56, 18), 3, -0.95 / 56, 35),
        strip("Hills", "bgHills", hills, (36, 10), -7, -0.7 / 36, 25),
        strip("Trees", "bgTrees", trees, (24, 8), -8, -0.5 / 24, 20),
    ], position=[0, 0, 0])


palettes = {
    "meadow": ("#9fd0ea", "#fff3c880", "#b9cfe0", "#ffffffd0", "#a9c99a", "#7fa878"),
    "quarry": ("#c7d6df", "#ffe9c080", "#c4beb4", "#ffffffc0", "#b3a58e", "#8e8a70"),
    "sawmill": ("#b8d8c8", "#fff0c880", "#9fb8a8", "#ffffffc0", "#7f9f78", "#4f7a52"),
    "foundry": ("#d8b8a0", "#ffd0a080", "#b09080", "#f0e0d0b0", "#8f7666", "#6a5548"),
    "downtown": ("#a8c0e0", "#ffe8c080", "#98a8c0", "#ffffffc0", "#8890a8", "#6a7288"),
    "military_base": ("#b9c9c0", "#fff0c880", "#a7b09a", "#ffffffc0", "#8f9a70", "#6a7650"),
    "canyon": ("#f0c8a0", "#ffd8a080", "#d0a080", "#fff0e0b0", "#b8785a", "#8f5a40"),
    "gauntlet": ("#c0b0b8", "#ffd0c080", "#9a8a90", "#f0e8e8b0", "#7a6a70", "#5a4a50"),
    "finale": ("#e8b0a0", "#ffe0a080", "#b88880", "#fff0e0b0", "#9a6a60", "#704a44"),
}
for k, p in palettes.items():
    write_json("templates/backdrops/%s.json" % k, backdrop("Backdrop", p))
print("templates written")

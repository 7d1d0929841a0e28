"""Writes the tank, the quad bike and the gyro cart (data/templates/vehicles) and their drawings
(data/sprites/vehicles_more.json) from the layouts below. Edit a layout and run it again; the game
only reads the JSON. Every vehicle is laid out around the origin with the level's ground top at
y = -1 (the wheels just clear of it), as the transport manager spawns it."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'levelgen'))
from jsonfmt import dump  # noqa: E402

DATA = os.path.join(HERE, '..', '..', 'data')
GROUND = -1.0
FIGURE = "@templates/figures/stickman"
OUTLINE = "#2b2118"


def r3(v):
    return round(v, 3)


def comp(t, **f):
    c = {"type": t}
    c.update(f)
    return c


def obj(name, pos=None, comps=None, children=None, rot=None, scale=None, tag="Vechicle", layer=9, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [r3(pos[0]), r3(pos[1])]
    if rot:
        o["rotation"] = r3(rot)
    if scale:
        o["scale"] = [r3(scale[0]), r3(scale[1])]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def look(sprite, order, pos=None, scale=None, rot=None, name="Look"):
    return obj(name, pos, [comp("Sprite", sprite=sprite, sortingOrder=order)], rot=rot, scale=scale, tag=None, layer=None)


def box(name, pos, size, rot=None, mat="Body"):
    """A collider of the main body, on a child object of its own."""
    return obj(name, pos, [comp("BoxCollider", size=[r3(size[0]), r3(size[1])], sharedMaterial=mat)], rot=rot)


def poly(name, pos, points, mat="Body"):
    return obj(name, pos, [comp("PolygonCollider", paths=[[[r3(x), r3(y)] for x, y in points]], sharedMaterial=mat)])


def wheel(name, pos, radius, mass, sprite, dust=None, mat="Tyre", sensor=True, damping=0.05):
    comps = [comp("RigidBody", mass=mass, angularDamping=damping), comp("CircleCollider", radius=radius, sharedMaterial=mat)]
    if sensor:
        comps.append(comp("ChassisConnect"))
    if dust:
        comps.append(comp("WheelEffects", pref=dust))
    return obj(name, pos, comps, [look(sprite, 3, scale=(2 * radius, 2 * radius))])


def part(name, pos, size, mass, sprite, rot=None, order=2, collider=None):
    """A piece that breaks away: its own body, held on by a fixed joint."""
    col = collider or comp("BoxCollider", size=[r3(size[0]), r3(size[1])], sharedMaterial="Body")
    return obj(name, pos, [comp("RigidBody", mass=mass), col, comp("FixedJoint", connectedBody="#Body:RigidBody"),
                           comp("Chassis"), comp("Sprite", sprite=sprite, sortingOrder=order)], rot=rot)


def wheel_joint(target, anchor, freq, damp=0.7, rr=2):
    return comp("WheelJoint", rollingResistance=rr, connectedBody=f"#{target}:RigidBody", anchor=[r3(anchor[0]), r3(anchor[1])],
                suspension={"dampingRatio": damp, "frequency": freq, "angle": 90})


def rider(pose, pos, rot=None, sedan=True, hang=True, holds=(), hold_name="Grip", hold_at=(0, 0.3)):
    """The figure of one pose, held to the main body by one small body with fixed joints to the parts
    named in `holds`."""
    fig = {"template": FIGURE, "name": "Rider", "position": [r3(pos[0]), r3(pos[1])]}
    if rot:
        fig["rotation"] = r3(rot)
    fig["fields"] = {":Enemy": {"sedan": sedan, "hang": hang, "noStatic": True}}
    joints = [comp("FixedJoint", connectedBody="#Body:RigidBody")]
    joints += [comp("FixedJoint", connectedBody=f"#Poses/{pose}/Rider/{p}:RigidBody") for p in holds]
    fig["children"] = [{"name": hold_name, "position": [r3(hold_at[0]), r3(hold_at[1])],
                        "components": [comp("RigidBody", mass=1.0, angularDamping=0.5)] + joints}]
    return {"name": pose, "active": False, "children": [fig]}


def strapped(pose, pos, rot=-90, hold_name="Strap"):
    """A rider lying (turned -90 degrees) or sitting on the vehicle rather than hanging from it, held
    at the chest and the belly."""
    return rider(pose, pos, rot=rot, hang=False, holds=("spine2a", "spine2"), hold_name=hold_name, hold_at=(0, 0.5))


def rope_pose(anchor, links=3, link=1.558, pose="Rope"):
    """Towed on a rope behind: the rider lies on the ground face down (its root 0.21 above the
    ground line, as the car's rope pose has it) and holds, by the right hand, a rope of `links`
    links that runs straight to `anchor`, a point of the main body in vehicle coordinates (low, near
    the rear axle: a rope pulling from high up would tip a light vehicle over backwards)."""
    root_y = GROUND + 0.21
    hand_local = (0.04, 0.5)  # the lower right arm's place on the figure
    # The figure lies turned -90 degrees: its local (x, y) is (y, -x) in the vehicle.
    hand_dy = -hand_local[0]
    hand_y = root_y + hand_dy
    length = links * link
    sin_a = (anchor[1] - hand_y) / length
    cos_a = math.sqrt(max(0.0, 1 - sin_a * sin_a))
    u = (-cos_a, -sin_a)  # from the anchor toward the hand
    hand = (anchor[0] + u[0] * length, hand_y)
    root = (hand[0] - hand_local[1], root_y)
    world_rot = math.degrees(math.atan2(u[1], u[0]))
    kids = []
    for k in range(links):
        c = (anchor[0] + u[0] * link * (k + 0.5), anchor[1] + u[1] * link * (k + 0.5))
        # into the figure's frame (turned -90): local = R(90)(world - root)
        local = (-(c[1] - root[1]), c[0] - root[0])
        other = "#Body:RigidBody" if k == 0 else f"#Poses/{pose}/Rider/Rope{k - 1}:RigidBody"
        comps = [comp("RigidBody", mass=0.3, angularDamping=0.3),
                 comp("DistanceJoint", connectedBody=other, anchor=[r3(-link / 2), 0])]
        if k == links - 1:
            comps.append(comp("DistanceJoint", connectedBody=f"#Poses/{pose}/Rider/Hand_r2:RigidBody", anchor=[r3(link / 2), 0]))
        kids.append({"name": f"Rope{k}", "position": [r3(local[0]), r3(local[1])], "rotation": r3(world_rot + 90),
                     "components": comps,
                     "children": [{"name": "Look", "components": [comp("Sprite", sprite="vehRope", sortingOrder=4)],
                                   "scale": [r3(link), 1]}]})
    fig = {"template": FIGURE, "name": "Rider", "position": [r3(root[0]), r3(root[1])], "rotation": -90,
           "fields": {":Enemy": {"sedan": False, "hang": True, "noStatic": True}}, "children": kids}
    return {"name": pose, "active": False, "children": [fig]}


def engine_sound(base, rev, top):
    return [comp("AudioSource", clip=base, loop=True, playOnCreate=True, volume=0.5),
            comp("AudioSource", clip=rev, loop=True, playOnCreate=True, volume=0),
            comp("EngineSound", _rev="#Body:AudioSource[1]", topSpeed=top)]


def vehicle(name, poses, body_pos, body_comps, body_children, rest):
    root = {"name": name, "tag": "Vechicle", "layer": 9,
            "components": [comp("PlayerPose", _pose=[f"#Poses/{p['name']}" for p in poses])],
            "children": [obj("Body", body_pos, body_comps, body_children)] + rest +
                        [{"name": "Poses", "children": poses}]}
    return root


# ------------------------------------------------------------------------------------------ tank
def tank():
    by = 0.45  # the hull's centre; the hull spans 0 .. 0.9 above the ground line y = 0
    wr, rr = 0.62, 0.5
    wy = GROUND + wr + 0.05
    hull_top = by + 0.45
    turret_top = hull_top + 0.8
    barrel_y = hull_top + 0.5
    body = [comp("RigidBody", mass=30, angularDamping=1.5),
            wheel_joint("FrontWheel", (2.6, wy - by), 4, rr=6),
            wheel_joint("BackWheel", (-2.6, wy - by), 4, rr=6)]
    for i, x in enumerate([-1.3, 0, 1.3]):
        # Road wheels ride a little above the drive wheels: they catch bumps and landings, but on the
        # flat the weight stays on the driven pair (tracks that grip).
        body.append(wheel_joint(f"RoadWheel{i}", (x, GROUND + rr + 0.2 - by), 5, rr=1))
    body += [comp("carController", frontwheel="#Body:WheelJoint[0]", backwheel="#Body:WheelJoint[1]",
                  speedF=135, speedB=-260, torqueF=900, torqueB=900, stepSpeed=2.5, isFire=True)]
    body += engine_sound("tank", "tankRev", 20)
    body += [comp("Sprite", sprite="vehTankHull", sortingOrder=1)]
    kids = [
        poly("Hull", (0, 0), [(-3.0, -0.45), (2.75, -0.45), (3.3, 0.05), (2.95, 0.45), (-3.05, 0.45)]),
        # The turret in two pieces with the hatch between them, where the commander stands.
        box("TurretFront", (0.15, hull_top - by + 0.4), (1.5, 0.8)),
        box("TurretBack", (-1.45, hull_top - by + 0.4), (0.5, 0.8)),
        box("Barrel", (2.3, barrel_y - by), (2.8, 0.24)),
        obj("Turret", (-0.4, hull_top - by + 0.4), [comp("Sprite", sprite="vehTankTurret", sortingOrder=2)], tag=None, layer=None),
        obj("Track", (0, wy - by + 0.05), [comp("Sprite", sprite="vehTankTrack", sortingOrder=2)], tag=None, layer=None),
        # The gun: shells leave from the muzzle, just clear of the barrel, along the barrel.
        obj("Gun", (3.95, barrel_y - by), [comp("Panzer"), comp("AudioSource", clip="shot", volume=0.9)], tag=None, layer=None),
    ]
    dust = "@templates/effects/track_dust"
    rest = [
        wheel("FrontWheel", (2.6, wy), wr, 2.5, "vehTankSprocket", dust=dust, damping=0.3),
        wheel("BackWheel", (-2.6, wy), wr, 2.5, "vehTankSprocket", dust=dust, damping=0.3),
    ]
    for i, x in enumerate([-1.3, 0, 1.3]):
        rest.append(wheel(f"RoadWheel{i}", (x, GROUND + rr + 0.2), rr, 1.2, "vehTankRoadWheel", sensor=False, damping=0.3))
    rest += [
        part("Antenna", (-2.95, hull_top + 0.8), (0.08, 1.6), 0.15, "vehTankAntenna"),
        part("Toolbox", (-2.65, hull_top + 0.2), (0.8, 0.4), 0.4, "vehToolbox", order=2),
        part("Drum", (-2.0, hull_top + 0.3), (0.45, 0.6), 0.5, "vehTankDrum"),
        part("Lamp", (2.55, hull_top + 0.17), (0.34, 0.3), 0.2, "vehTankLamp"),
        part("Hatch", (0.05, turret_top + 0.05), (0.7, 0.1), 0.2, "vehTankHatch", rot=-6),
    ]
    poses = [
        # Standing in the hatch: legs down inside the turret, holding on at the waist and the feet.
        rider("Hatch", (-0.9, hull_top + 1.52), holds=("spine2a", "foot_low", "foot_low2")),
        # Lying along the gun barrel, hugging it.
        strapped("Barrel", (1.75, barrel_y + 0.12 + 0.36)),
        rope_pose((-3.0, GROUND + 0.75)),
    ]
    return vehicle("Tank", poses, (0, by), body, kids, rest)


# ------------------------------------------------------------------------------------------ quad
def quad():
    wr = 0.72
    wy = GROUND + wr + 0.05
    by = 0.55
    body = [comp("RigidBody", mass=11, angularDamping=2.0),
            wheel_joint("FrontWheel", (1.75, wy - by), 3.2, damp=0.55, rr=2),
            wheel_joint("BackWheel", (-1.75, wy - by), 3.2, damp=0.55, rr=2),
            comp("carController", frontwheel="#Body:WheelJoint[0]", backwheel="#Body:WheelJoint[1]",
                 speedF=200, speedB=-420, torqueF=70, torqueB=90, stepSpeed=4)]
    body += engine_sound("quad", "quadRev", 30)
    body += [comp("Sprite", sprite="vehQuadFrame", sortingOrder=1)]
    kids = [
        box("Frame", (0, 0), (3.8, 0.42)),
        box("Seat", (-0.85, 0.42), (1.3, 0.34)),
        box("Column", (1.05, 0.55), (0.14, 1.0), rot=-20),
        box("Bars", (0.95, 1.1), (0.6, 0.1)),
    ]
    dust = "@templates/effects/wheel_dust"
    rest = [
        wheel("FrontWheel", (1.75, wy), wr, 1.0, "vehQuadWheel", dust=dust),
        wheel("BackWheel", (-1.75, wy), wr, 1.0, "vehQuadWheel", dust=dust),
        part("FrontFender", (1.75, by + 0.35), (1.5, 0.16), 0.3, "vehQuadFender"),
        part("RearFender", (-1.8, by + 0.35), (1.5, 0.16), 0.3, "vehQuadFender"),
        part("Headlight", (2.45, by + 0.28), (0.3, 0.3), 0.15, "vehQuadLight"),
        part("Exhaust", (-2.4, by - 0.05), (0.7, 0.16), 0.2, "vehQuadExhaust"),
    ]
    poses = [
        # Standing on the footboards ahead of the seat, hands on the bars.
        rider("Standing", (0.25, by + 0.21 + 1.5), holds=("spine2a", "foot_low", "foot_low2", "Hand_r2")),
        # Lying flat along the seat, head over the bars.
        strapped("Lying", (-0.45, by + 0.59 + 0.36)),
        rope_pose((-1.9, GROUND + 0.75)),
    ]
    return vehicle("Quad", poses, (0, by), body, kids, rest)


# ------------------------------------------------------------------------------------------ gyro cart
def gyro():
    wr = 0.75
    wy = GROUND + wr + 0.05
    by = 0.45
    deck = 0.2  # half the deck's height
    mast_x, mast_top = -2.15, by + 3.3
    body = [comp("RigidBody", mass=12, angularDamping=1.0),
            # Soft, barely damped springs: the cart bounces along.
            wheel_joint("FrontWheel", (1.8, wy - by), 3.2, damp=0.3, rr=2),
            wheel_joint("BackWheel", (-1.7, wy - by), 3.2, damp=0.3, rr=2),
            comp("carController", frontwheel="#Body:WheelJoint[0]", backwheel="#Body:WheelJoint[1]",
                 speedF=180, speedB=-380, torqueF=90, torqueB=90, stepSpeed=4)]
    body += engine_sound("gyro", "gyroRev", 26)
    body += [comp("Sprite", sprite="vehGyroDeck", sortingOrder=1)]
    kids = [
        box("Deck", (0, 0), (4.6, 2 * deck)),
        box("Mast", (mast_x, (mast_top - by) / 2 + deck / 2), (0.16, mast_top - by - deck)),
        # A sloped nose that rides up over rocks and kerbs instead of pushing them ahead.
        poly("Nose", (2.3, 0.05), [(-0.2, -0.2), (0.35, 0.25), (0.15, 0.55), (-0.2, 0.55)], mat="Bouncy"),
        # The rotor: drawn only (blades that collided would catch on everything overhead).
        obj("Rotor", (mast_x, mast_top - by), [comp("Lopasti"), comp("Sprite", sprite="vehGyroRotor", sortingOrder=4)],
            tag=None, layer=None),
        obj("Hub", (mast_x, mast_top - by), [comp("Sprite", sprite="vehGyroHub", sortingOrder=5)], tag=None, layer=None),
    ]
    rest = [
        wheel("FrontWheel", (1.8, wy), wr, 0.8, "vehGyroWheel"),
        wheel("BackWheel", (-1.7, wy), wr, 0.8, "vehGyroWheel"),
        part("TailFin", (-2.55, by + 0.9), (0.7, 1.0), 0.2, "vehGyroFin",
             collider=comp("PolygonCollider", paths=[[[-0.35, -0.5], [0.35, -0.5], [-0.2, 0.5], [-0.35, 0.5]]], sharedMaterial="Body")),
        part("Propeller", (-2.4, by + 0.35), (0.12, 0.9), 0.15, "vehGyroProp"),
        part("Lamp", (2.3, by + 0.72), (0.3, 0.24), 0.15, "vehQuadLight"),
    ]
    poses = [
        # Reclined in the seat, legs out along the deck, as in a kart.
        strapped("Seated", (0.35, by + deck + 0.75), rot=65, hold_name="Belt"),
        # Standing on the deck, holding the mast.
        rider("Standing", (-0.3, by + deck + 1.52), holds=("spine2a", "foot_low", "foot_low2", "Hand_l2")),
        rope_pose((-2.2, by - 0.1)),
    ]
    return vehicle("GyroCart", poses, (0, by), body, kids, rest)


# ------------------------------------------------------------------------------------------ drawings
def shp(t, fill, **k):
    s = {"type": t, "fill": fill}
    for key, v in k.items():
        s[key] = [r3(x) for x in v] if isinstance(v, tuple) else v
    return s


def sprites():
    olive, dark, light = "#6f7a3e", "#4f5a2c", "#8d9a52"
    tracks = "#2f2b28"
    s = {}
    s["vehTankHull"] = {"outline": OUTLINE, "outlineWidth": 0.06, "shapes": [
        shp("polygon", olive, points=[[-3.0, -0.45], [2.75, -0.45], [3.3, 0.05], [2.95, 0.45], [-3.05, 0.45]]),
        shp("box", dark, center=(0, 0.3), size=(5.6, 0.1), outline=None),
        shp("circle", "#d9c56a", center=(-2.2, 0.05), radius=0.22),
        shp("box", OUTLINE, center=(-2.2, 0.05), size=(0.3, 0.06), outline=None),
        shp("box", OUTLINE, center=(-2.2, 0.05), size=(0.06, 0.3), outline=None),
    ]}
    s["vehTankTurret"] = {"outline": OUTLINE, "outlineWidth": 0.06, "shapes": [
        shp("roundedBox", olive, size=(2.6, 0.8), radius=0.25),
        shp("box", dark, center=(-0.5, 0.33), size=(0.7, 0.1), outline=None),
        shp("box", light, center=(0.6, 0.05), size=(0.8, 0.14), outline=None),
        # the barrel, drawn with the turret so that it sits behind the commander's arms
        shp("roundedBox", dark, center=(2.7, 0.1), size=(2.8, 0.24), radius=0.08),
        shp("box", "#3b4322", center=(4.05, 0.1), size=(0.3, 0.36)),
    ]}
    s["vehTankTrack"] = {"outline": OUTLINE, "outlineWidth": 0.06, "shapes": [
        shp("roundedBox", tracks, size=(6.7, 1.36), radius=0.66)] +
        [shp("box", "#4a4541", center=(-3.0 + i * 0.5, -0.62), size=(0.12, 0.12), outline=None) for i in range(13)]}
    s["vehTankSprocket"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("circle", "#5b5650", radius=0.5),
        shp("circle", "#7d776e", radius=0.3, outline=None)] +
        [shp("box", "#3b3733", size=(0.9, 0.1), rotation=a, outline=None) for a in (0, 45, 90, 135)] +
        [shp("circle", OUTLINE, radius=0.08, outline=None)]}
    s["vehTankRoadWheel"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("circle", "#6b665f", radius=0.5), shp("circle", "#8c867e", radius=0.32, outline=None),
        shp("box", "#55504a", size=(0.5, 0.08), outline=None), shp("circle", OUTLINE, radius=0.07, outline=None)]}
    s["vehTankAntenna"] = {"shapes": [shp("box", "#3b3733", size=(0.05, 1.6)), shp("circle", "#c8402f", center=(0, 0.8), radius=0.07)]}
    s["vehTankDrum"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("roundedBox", "#c8402f", size=(0.45, 0.6), radius=0.06),
        shp("box", "#9e2f22", center=(0, 0.12), size=(0.45, 0.06), outline=None),
        shp("box", "#9e2f22", center=(0, -0.12), size=(0.45, 0.06), outline=None)]}
    s["vehTankLamp"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("box", dark, center=(-0.05, 0), size=(0.24, 0.3)), shp("circle", "#f7e27a", center=(0.1, 0), radius=0.12)]}
    s["vehTankHatch"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [shp("roundedBox", dark, size=(0.7, 0.1), radius=0.04)]}

    red, black = "#e0872f", "#2f2a26"
    s["vehQuadFrame"] = {"outline": OUTLINE, "outlineWidth": 0.06, "shapes": [
        shp("roundedBox", "#55504a", size=(3.8, 0.42), radius=0.12),
        shp("polygon", red, points=[[-0.2, 0.2], [0.8, 0.2], [0.55, 0.55], [-0.2, 0.6]]),
        shp("roundedBox", black, center=(-0.85, 0.42), size=(1.3, 0.34), radius=0.14),
        shp("capsule", "#9aa3ab", center=(1.05, 0.55), size=(1.0, 0.14), rotation=70),
        shp("capsule", "#3b3733", center=(0.95, 1.1), size=(0.6, 0.1)),
        shp("box", "#9aa3ab", center=(0.3, -0.12), size=(1.0, 0.1), outline=None)]}
    s["vehQuadWheel"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("circle", "#2f2b28", radius=0.5)] +
        [shp("box", "#47423d", center=(0.42 * __import__('math').cos(a * 0.5236), 0.42 * __import__('math').sin(a * 0.5236)),
             size=(0.14, 0.1), rotation=a * 30, outline=None) for a in range(12)] +
        [shp("circle", red, radius=0.25, outline=None), shp("circle", OUTLINE, radius=0.07, outline=None)]}
    s["vehQuadFender"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("polygon", red, points=[[-0.75, -0.08], [0.75, -0.08], [0.6, 0.08], [-0.6, 0.08]])]}
    s["vehQuadLight"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("box", black, size=(0.3, 0.3)), shp("circle", "#f7e27a", center=(0.08, 0), radius=0.11)]}
    s["vehQuadExhaust"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("capsule", "#9aa3ab", size=(0.7, 0.16)), shp("circle", OUTLINE, center=(-0.3, 0), radius=0.05, outline=None)]}

    teal, cream = "#2f8f8a", "#e9e4da"
    s["vehGyroDeck"] = {"outline": OUTLINE, "outlineWidth": 0.06, "shapes": [
        shp("roundedBox", teal, size=(4.6, 0.4), radius=0.15),
        shp("box", cream, center=(0, 0.05), size=(4.2, 0.06), outline=None),
        shp("box", "#8c867e", center=(-2.15, 1.75), size=(0.16, 3.1)),
        shp("polygon", "#c8402f", points=[[-1.5, 0.2], [-0.3, 0.2], [-0.3, 0.45], [-1.3, 0.5], [-1.75, 1.4], [-1.95, 1.35]]),
        shp("polygon", teal, points=[[2.1, -0.15], [2.65, 0.3], [2.45, 0.6], [2.1, 0.6]])]}
    s["vehGyroRotor"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [
        shp("polygon", "#d9d4cc", points=[[0, -0.09], [2.9, -0.06], [3.0, 0], [2.9, 0.06], [0, 0.09]]),
        shp("polygon", "#d9d4cc", points=[[0, -0.09], [-2.9, -0.06], [-3.0, 0], [-2.9, 0.06], [0, 0.09]]),
        shp("box", "#c8402f", center=(2.7, 0), size=(0.3, 0.12), outline=None),
        shp("box", "#c8402f", center=(-2.7, 0), size=(0.3, 0.12), outline=None)]}
    s["vehGyroHub"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [shp("circle", "#55504a", radius=0.18)]}
    s["vehGyroWheel"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("circle", "#2f2b28", radius=0.5), shp("circle", "#f2d04a", radius=0.28, outline=None),
        shp("circle", OUTLINE, radius=0.07, outline=None)]}
    s["vehGyroFin"] = {"outline": OUTLINE, "outlineWidth": 0.05, "shapes": [
        shp("polygon", "#c8402f", points=[[-0.35, -0.5], [0.35, -0.5], [-0.2, 0.5], [-0.35, 0.5]])]}
    s["vehGyroProp"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [
        shp("roundedBox", "#8c867e", size=(0.12, 0.9), radius=0.05), shp("circle", "#55504a", radius=0.08)]}
    s["vehGyroScreen"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [shp("box", "#a8d8ea99", size=(0.1, 0.8))]}
    s["vehShell"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [
        shp("capsule", "#d9b23a", size=(0.55, 0.22)), shp("box", "#8a6a3a", center=(-0.15, 0), size=(0.1, 0.22), outline=None)]}
    s["vehShellTracer"] = {"shapes": [
        shp("polygon", "#fff2b080", points=[[-1.5, 0], [1.4, -0.08], [1.4, 0.08]]),
        shp("polygon", "#ffe070c0", points=[[0.2, 0], [1.4, -0.05], [1.4, 0.05]])]}
    # The bicycle's crank: turned by its Pedal, so it is drawn apart from the frame.
    s["vehBikeCrank"] = {"outline": OUTLINE, "outlineWidth": 0.04, "shapes": [
        shp("circle", "#9aa3ab", radius=0.2), shp("capsule", "#6b6660", size=(0.9, 0.09)),
        shp("box", "#2f2a26", center=(0.45, 0), size=(0.08, 0.22)), shp("box", "#2f2a26", center=(-0.45, 0), size=(0.08, 0.22))]}
    s["vehRocketFlame"] = {"shapes": [
        shp("polygon", "#ff8a2a", points=[[0, -0.3], [0, 0.3], [-1.2, 0.12], [-2.6, 0], [-1.2, -0.12]]),
        shp("polygon", "#ffd060", points=[[0, -0.2], [0, 0.2], [-1.5, 0]]),
        shp("polygon", "#fff6c8", points=[[0, -0.1], [0, 0.1], [-0.8, 0]])]}
    return s


def write(path, obj_):
    with open(path, "w") as f:
        f.write(dump(obj_) + "\n")


def bicycle_rope():
    """The bicycle's own rope pose, laid out the same way (its template is edited by hand)."""
    path = os.path.join(DATA, 'templates', 'vehicles', 'bicycle.json')
    bike = json.load(open(path))
    poses = next(c for c in bike["children"] if c["name"] == "Poses")
    poses["children"] = [c if c["name"] != "Rope" else rope_pose((-1.75, GROUND + 0.85)) for c in poses["children"]]
    with open(path, "w") as f:
        f.write(json.dumps(bike, indent=1, ensure_ascii=False) + "\n")


# The vehicle's own crash sounds (ImpactSound): the takes of each vehicle's clip, and the speeds
# (units a second, along the contact's normal) from which a hit is heard and at which it is as loud
# as it gets. Wheels are heard only from a harder landing than the body: their springs take the
# bumps of the road.
IMPACT = {
    "Car": ("slamCar", 3, 18),
    "Bicycle": ("slamBike", 2.5, 14),
    "RocketCart": ("slamRocket", 3, 18),
    "Tank": ("slamTank", 3, 16),
    "Quad": ("slamQuad", 3, 18),
    "GyroCart": ("slamGyro", 3, 16),
}
WHEEL_MIN_SPEED = 7


def impact_sound(vehicle_):
    """Gives a vehicle its crash: a voice and the lead ImpactSound on the main body, and an
    ImpactSound handing its hits to the lead on every other body of the vehicle (wheels, loose
    parts), the rider's excepted. Run again, it replaces what it added before."""
    clip, low, full = IMPACT[vehicle_["name"]]
    body = next(c for c in vehicle_["children"] if c["name"] == "Body")
    comps = [c for c in body["components"] if c["type"] != "ImpactSound" and not (c["type"] == "AudioSource" and "clip" not in c)]
    voice = sum(1 for c in comps if c["type"] == "AudioSource")
    comps.append(comp("AudioSource", priority=96))
    comps.append(comp("ImpactSound", clips=[f"{clip}{k}" for k in (1, 2, 3)], _audio=f"#Body:AudioSource[{voice}]",
                      minSpeed=low, fullSpeed=full))
    body["components"] = comps

    def follow(o):
        if o["name"] == "Poses":
            return
        cs = o.get("components", [])
        if o is not body and any(c["type"] == "RigidBody" for c in cs):
            cs = [c for c in cs if c["type"] != "ImpactSound"]
            wheel_ = any(c["type"] == "CircleCollider" for c in cs) and not any(c["type"] == "Chassis" for c in cs)
            cs.append(comp("ImpactSound", _lead="#Body:ImpactSound", minSpeed=WHEEL_MIN_SPEED if wheel_ else low))
            o["components"] = cs
        for ch in o.get("children", []):
            follow(ch)

    for ch in vehicle_["children"]:
        follow(ch)
    return vehicle_


# Each pose's rider laid out as it comes to rest on its vehicle (or, towed on a rope, on the ground):
# a rider posed straight and held only at the waist slumped onto the hull in the first half second,
# and its limbs' first touches flashed and thudded before the run began. The arrangements in
# settled_poses.json ({file: {pose: {part: [x, y, degrees]}}}, in the rider's own frame) were read
# from each pose left to settle on flat ground for 2.5 s: the vehicle template test
# EveryPoseComesToRestWithoutAHitOnItsRider prints the layout of any pose whose rider is struck. A part laid out bent keeps the limits of
# the straight figure (its hinge's reference angle stays 0, the template's).
SETTLED = json.load(open(os.path.join(HERE, 'settled_poses.json')))
STICKMAN_HINGES = {c["name"] for c in json.load(open(os.path.join(DATA, 'templates', 'figures', 'stickman.json')))["children"]
                   if any(k["type"] == "HingeJoint" for k in c.get("components", []))}


def settled(vehicle_, file_key):
    """Lays the riders of `vehicle_`'s poses out as they rest (see SETTLED)."""
    poses = next(c for c in vehicle_["children"] if c["name"] == "Poses")
    for pose in poses["children"]:
        parts = SETTLED.get(file_key, {}).get(pose["name"])
        if not parts:
            continue
        fig = next(c for c in pose["children"] if c.get("template") == FIGURE)
        own = {c["name"]: c for c in fig.get("children", [])}
        fields = {k: v for k, v in fig.get("fields", {}).items() if ":" in k and not k.endswith(":HingeJoint")}
        for name, (x, y, rot) in parts.items():
            if name in own:
                own[name]["position"] = [r3(x), r3(y)]
                if abs(rot) > 1e-3:
                    own[name]["rotation"] = r3(rot)
                else:
                    own[name].pop("rotation", None)
                continue
            fields[name] = {"position": [r3(x), r3(y)], "rotation": r3(rot)}
            if name in STICKMAN_HINGES:
                fields[name + ":HingeJoint"] = {"referenceAngle": 0}
        fig["fields"] = fields
    return vehicle_


# The gyro cart is spawned resting on its springs: how far each wheel's spring is pressed in under
# its weight (units, read from it left standing on flat ground). Its body, parts and seated riders
# are laid out that much lower than the wheels and each wheel joint names its anchors, so its
# springs start pressed in by as much. Spawned with its springs at their free length, it dropped
# 0.2-0.4 and its wheels rose into its seated rider's feet and head, which flashed and thudded.
# The body goes down by the lesser of the two: the wheel pressed in further starts a little above
# the ground, and the cart settles back onto it, tipped a little as it rests.
SPRUNG = {"GyroCart": {"FrontWheel": 0.236, "BackWheel": 0.415}}


def sprung(vehicle_):
    """Lays `vehicle_` out resting on its springs (see SPRUNG)."""
    press = SPRUNG[vehicle_["name"]]
    body = next(c for c in vehicle_["children"] if c["name"] == "Body")
    drop = min(press.values())
    wheels = {}
    for j in body["components"]:
        if j["type"] != "WheelJoint":
            continue
        wheel = j["connectedBody"].split(":")[0].lstrip("#")
        wheels[wheel] = press[wheel]
        j["connectedAnchor"] = [0, 0]
        j["autoConfigureConnectedAnchor"] = False

    def lower(o, by):
        x, y = o.get("position", [0, 0])[:2]
        o["position"] = [r3(x), r3(y - by)]

    for c in vehicle_["children"]:
        if c["name"] == "Poses":
            for pose in c["children"]:
                if pose["name"] != "Rope":  # a towed rider lies on the ground
                    for r in pose["children"]:
                        lower(r, drop)
        else:
            lower(c, drop - wheels.get(c["name"], 0))
    return vehicle_


def impact_sounds_by_hand():
    """The same for the vehicles whose templates are edited by hand."""
    for name in ("car", "bicycle", "rocket_cart"):
        path = os.path.join(DATA, 'templates', 'vehicles', name + '.json')
        v = settled(impact_sound(json.load(open(path))), name)
        with open(path, "w") as f:
            f.write(json.dumps(v, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    out = os.path.join(DATA, 'templates', 'vehicles')
    bicycle_rope()
    impact_sounds_by_hand()
    write(os.path.join(out, 'tank.json'), settled(impact_sound(tank()), 'tank'))
    write(os.path.join(out, 'quad.json'), settled(impact_sound(quad()), 'quad'))
    write(os.path.join(out, 'gyro_cart.json'), settled(sprung(impact_sound(gyro())), 'gyro_cart'))
    write(os.path.join(DATA, 'sprites', 'vehicles_more.json'), sprites())
    print("written")

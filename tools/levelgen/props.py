"""Writes the hazard and prop sprites (data/sprites/hazards.json) and the prop templates
(data/templates/props/*.json) that the levels place: explosive and pickup crates, torch, oil puddle,
press, grinder, breakable box, furniture, rope and its link, lantern, mover."""
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data')
INK = "#2b2118"

def box(w, h, fill, c=(0, 0), rot=None, outline=True):
    s = {"type": "box", "size": [w, h], "fill": fill}
    if c != (0, 0): s["center"] = list(c)
    if rot: s["rotation"] = rot
    if not outline: s["outline"] = None
    return s

def rbox(w, h, r, fill, c=(0, 0), outline=True):
    s = {"type": "roundedBox", "size": [w, h], "radius": r, "fill": fill}
    if c != (0, 0): s["center"] = list(c)
    if not outline: s["outline"] = None
    return s

def circ(r, fill, c=(0, 0), outline=True):
    s = {"type": "circle", "radius": r, "fill": fill}
    if c != (0, 0): s["center"] = list(c)
    if not outline: s["outline"] = None
    return s

def ell(w, h, fill, c=(0, 0), outline=True):
    s = {"type": "ellipse", "size": [w, h], "fill": fill}
    if c != (0, 0): s["center"] = list(c)
    if not outline: s["outline"] = None
    return s

def poly(pts, fill, outline=True):
    s = {"type": "polygon", "points": [list(p) for p in pts], "fill": fill}
    if not outline: s["outline"] = None
    return s

def sprite(shapes, width=0.06):
    return {"outline": INK, "outlineWidth": width, "shapes": shapes}

def stripes(w, h, y, n, a="#f2d04a", b=INK):
    out = [box(w, h, a, (0, y), outline=False)]
    step = w / n
    for i in range(n):
        x = -w / 2 + step * (i + 0.5)
        if i % 2 == 0:
            out.append(poly([(x - step / 2, y - h / 2), (x, y - h / 2), (x + step / 2, y + h / 2), (x, y + h / 2)], b, outline=False))
    return out

SPRITES = {
    # A crate that goes off on "Boom": yellow with a black band and a little aerial.
    "pickupCrate": sprite([box(1, 1, "#f2c230")] + stripes(0.9, 0.22, -0.3, 6) +
                          [box(0.06, 0.3, INK, (0.32, 0.62)), circ(0.07, "#c8402f", (0.32, 0.8)),
                           circ(0.16, "#c8402f", (0, 0.14))]),
    # A gas burner: a pipe standing on a flange with a ring nozzle.
    "burner": sprite([box(0.9, 0.2, "#6d747c", (0, -0.55)), box(0.36, 1.0, "#8d949c"),
                      box(0.56, 0.16, "#6d747c", (0, 0.5)), box(0.12, 0.8, "#b8bec5", (-0.08, 0), outline=False)]),
    # A puddle of oil: flat, dark, with a sheen.
    "oilPuddle": sprite([ell(1, 0.22, "#1b1820"), ell(0.5, 0.07, "#5b5470", (-0.12, 0.03), outline=False),
                         ell(0.2, 0.04, "#8e86a8", (0.2, 0.04), outline=False)], 0.03),
    # The press's ram: a steel block with warning stripes on its face.
    "pressRam": sprite([box(1, 1, "#7f868e"), box(0.9, 0.12, "#5d636a", (0, 0.38), outline=False)] +
                       stripes(1, 0.2, -0.4, 7) + [circ(0.04, "#4b5056", (x, 0.2), outline=False) for x in (-0.38, 0.38)], 0.05),
    # Steel column or beam (scaled to size).
    "girder": sprite([box(1, 1, "#6b7178"), box(0.7, 0.9, "#7d848b", outline=False)], 0.05),
    # A grinder drum: a steel cylinder with chunky teeth.
    "grinderDrum": sprite([poly([(0.5 * __import__('math').cos(a * 0.3927) * (1.0 if i % 2 == 0 else 0.78),
                                  0.5 * __import__('math').sin(a * 0.3927) * (1.0 if i % 2 == 0 else 0.78))
                                 for i, a in enumerate(range(16))], "#9aa1a8"),
                           circ(0.3, "#6d747c"), circ(0.09, "#3f4348")]),
    # The hopper of a grinder, seen from the side.
    "hopper": sprite([poly([(-0.5, 0.5), (0.5, 0.5), (0.25, -0.5), (-0.25, -0.5)], "#b0892e"),
                      poly([(-0.42, 0.44), (0.42, 0.44), (0.2, -0.44), (-0.2, -0.44)], "#8e6d22", outline=False)] +
                     stripes(0.95, 0.12, 0.43, 8)),
    # A street lamp's head and its light.
    "lampHead": sprite([poly([(-0.5, 0.2), (0.5, 0.2), (0.3, -0.25), (-0.3, -0.25)], "#3e4a55"),
                        ell(0.4, 0.22, "#fff2b0", (0, -0.26)), box(0.16, 0.2, "#3e4a55", (0, 0.3))], 0.05),
    "lampGlow": {"shapes": [poly([(-0.12, 0.5), (0.12, 0.5), (0.5, -0.5), (-0.5, -0.5)], "#ffe98a40", outline=False)]},
    "pole": sprite([box(1, 1, "#4a5560"), box(0.4, 1, "#5c6975", (-0.15, 0), outline=False)], 0.05),
    # Furniture.
    "table": sprite([box(2.4, 0.18, "#8c5a33", (0, 0.46)), box(0.16, 0.9, "#7a4c2a", (-1.0, -0.05)),
                     box(0.16, 0.9, "#7a4c2a", (1.0, -0.05))]),
    "chair": sprite([box(0.7, 0.12, "#a06a3c", (0, 0)), box(0.12, 0.6, "#8c5a33", (-0.29, -0.3)),
                     box(0.12, 0.6, "#8c5a33", (0.29, -0.3)), box(0.12, 0.8, "#8c5a33", (-0.29, 0.4)),
                     box(0.5, 0.12, "#a06a3c", (-0.05, 0.55))]),
    "cupboard": sprite([box(1.4, 2.2, "#9b6b40"), box(0.62, 1.9, "#b07c4c", (-0.33, 0), outline=False),
                        box(0.62, 1.9, "#b07c4c", (0.33, 0), outline=False), circ(0.05, INK, (-0.08, 0)),
                        circ(0.05, INK, (0.08, 0))]),
    "shelf": sprite([box(1.8, 0.14, "#8c5a33", (0, 0.55)), box(1.8, 0.14, "#8c5a33", (0, -0.05)),
                     box(0.12, 1.3, "#7a4c2a", (-0.85, 0.2)), box(0.12, 1.3, "#7a4c2a", (0.85, 0.2)),
                     box(0.3, 0.35, "#c8402f", (-0.4, 0.18)), box(0.25, 0.45, "#3f7ab8", (0.1, 0.23)),
                     box(0.35, 0.3, "#e9e4da", (0.5, 0.79))]),
    "barrel": sprite([rbox(0.8, 1, 0.12, "#3f7a52"), box(0.8, 0.08, "#2e5a3c", (0, 0.25), outline=False),
                      box(0.8, 0.08, "#2e5a3c", (0, -0.25), outline=False)]),
    "ropeLink": sprite([{"type": "capsule", "size": [0.18, 1], "fill": "#8a6a3e"}], 0.03),
    "logEnd": sprite([{"type": "capsule", "size": [5, 1.1], "fill": "#a0703f"}, ell(0.8, 0.9, "#d2a56a", (2.1, 0)),
                      ell(0.4, 0.45, "#b3844c", (2.1, 0), outline=False)]),
    "billboard": sprite([box(1, 1, "#e9e4da"), box(0.9, 0.8, "#3f7ab8", outline=False),
                         box(0.5, 0.15, "#f5c451", (-0.1, 0.15), outline=False),
                         box(0.3, 0.1, "#fff6dc", (-0.2, -0.15), outline=False)], 0.04),
    "trolley": sprite([box(1.6, 0.5, "#d9a23a"), circ(0.18, "#3f4348", (-0.5, 0.3)), circ(0.18, "#3f4348", (0.5, 0.3)),
                       box(0.08, 1.2, "#3f4348", (0, -0.8))], 0.05),
}

def obj(name, comps=None, children=None, **kw):
    o = {"name": name}
    for k in ("tag", "layer", "active", "position", "rotation", "scale"):
        if k in kw: o[k] = kw[k]
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def look(sprite_name, order=1, scale=None, color=None, pos=None, name="Look", rot=None):
    sp = {"type": "Sprite", "sprite": sprite_name, "sortingOrder": order}
    if color: sp["color"] = color
    kw = {}
    if scale: kw["scale"] = scale
    if pos: kw["position"] = pos
    if rot is not None: kw["rotation"] = rot
    return obj(name, [sp], **kw)

# ---------------------------------------------------------------- explosives
# The blast's push lifts what is near the crate hard and fast (layer 13: never the vehicle itself,
# which drives on; its rider and the figures around fly).
BLAST_REACH = 5.0
BLAST_PUSH = 420

def explosive_crate(pickup=False):
    size = 1.2
    blast = obj("Blast", [{"type": "CircleCollider", "isTrigger": True, "radius": BLAST_REACH},
                          {"type": "PushField", "enabled": False, "forceMagnitude": BLAST_PUSH, "forceAngle": 90,
                           "scaleByMass": True}], layer=13)
    # The crate is drawn and sized by its scale; the explosion below it keeps its own.
    explosion = {"template": "@templates/effects/explosion", "name": "Explosion", "active": False,
                 "scale": [1 / size, 1 / size], "children": [blast]}
    return obj("PickupCrate" if pickup else "ExplosiveCrate", [
        {"type": "RigidBody", "mass": 0.35},
        {"type": "BoxCollider", "sharedMaterial": "Wood"},
        {"type": "Sprite", "sprite": "pickupCrate" if pickup else "explosiveCrate", "sortingOrder": 1},
        {"type": "ItemsTnt", "maxForce": 30, "pickup": pickup, "_explosion": "#Explosion"}],
        [explosion], scale=[size, size])

# ---------------------------------------------------------------- fire
def torch():
    # The pilot flame at the nozzle is always hot ("Fire": crates that touch it go off); the big
    # flame above it burns on the torch's rhythm.
    return obj("Torch", [{"type": "Torch", "selfActive": False, "activeTime": 2, "pauseTime": 3}], [
        look("burner", order=0, pos=[0, 0.6]),
        obj("Pilot", [{"type": "BoxCollider", "isTrigger": True, "size": [0.9, 0.9]}], tag="Fire", layer=14,
            position=[0, 1.55]),
        obj("Flame", [{"type": "ParticleEffect", "looping": True, "duration": 1, "rate": 70, "burst": 0,
                       "lifetime": 0.75, "speed": 7, "spread": 18, "direction": 90, "sizeStart": 0.8,
                       "sizeEnd": 0.25, "colorStart": [1, 0.85, 0.35, 0.95], "colorEnd": [0.9, 0.2, 0.02, 0],
                       "gravity": -3, "drag": 0.6, "radius": 0.15, "maxParticles": 90, "additive": True,
                       "sortingOrder": 5},
                      {"type": "AudioSource", "clip": "burn", "loop": True, "volume": 0.35}], position=[0, 1.3]),
    ])

def oil_puddle(width=4):
    return obj("OilPuddle", [{"type": "BoxCollider", "isTrigger": True, "size": [width, 0.8], "offset": [0, 0.3]}],
               [look("oilPuddle", order=-1, scale=[width, 1.2 * width / 4])], tag="Oil", layer=14)

# ---------------------------------------------------------------- crushers
def press(gap=3.0):
    # A ram on a vertical slider between two columns. It floats up on its own (negative gravity) and
    # its motor drives it down: the ram's height switches the motor (above 5 on, below -5 off).
    # `gap`: the ram's lowest face above the road; the press's origin stands PRESS_BASE above it.
    W, H = 3.8, 2.4
    top, bottom = 6.5, -6.5  # the ram's centre at rest against the stop, and at the end of its stroke
    base = bottom - H / 2 - gap
    h = top + 3 - base
    return obj("Press", [], [
        obj("ColumnL", [{"type": "Sprite", "sprite": "girder", "sortingOrder": -4}], position=[-2.4, base + h / 2], scale=[0.6, h]),
        obj("ColumnR", [{"type": "Sprite", "sprite": "girder", "sortingOrder": 3}], position=[2.4, base + h / 2], scale=[0.6, h]),
        obj("Beam", [{"type": "BoxCollider"}, {"type": "Sprite", "sprite": "girder", "sortingOrder": 3}],
            tag="Concrete", layer=11, position=[0, top + H / 2 + 0.65], scale=[5.6, 0.9]),
        obj("Rod", [{"type": "Sprite", "sprite": "girder", "sortingOrder": 0}], position=[0, top + 3], scale=[0.5, 6]),
        obj("Ram", [
            {"type": "RigidBody", "mass": 30, "gravityScale": -1.2, "angularDamping": 5},
            {"type": "BoxCollider", "sharedMaterial": "Metal"},
            {"type": "Sprite", "sprite": "pressRam", "sortingOrder": 1},
            {"type": "SliderJoint", "angle": 90, "useLimits": True, "limits": [bottom - top, 0],
             "useMotor": False, "motor": {"motorSpeed": -26, "maxMotorTorque": 6000}},
            {"type": "AudioSource", "clip": "press", "volume": 0.9},
            {"type": "Press"}], position=[0, top], scale=[W, H]),
    ])

PRESS_BASE = 6.5 + 1.2 + 3.0

def grinder():
    # A hopper with two drums turning inwards; what falls in between them is taken by the trigger and
    # comes out of the chute on the right, in a spray of chips.
    return obj("Grinder", [], [
        obj("WallL", [{"type": "BoxCollider"}], tag="Concrete", layer=11, position=[-2.9, -1.2], rotation=-18, scale=[0.5, 4.4]),
        obj("WallR", [{"type": "BoxCollider"}], tag="Concrete", layer=11, position=[2.9, -1.2], rotation=18, scale=[0.5, 4.4]),
        look("hopper", order=2, scale=[6.4, 4.4], pos=[0, -1.2], name="Hopper"),
        obj("DrumL", [{"type": "RigidBody", "bodyType": "kinematic", "angularVelocity": -400},
                      {"type": "CircleCollider", "radius": 0.5},
                      {"type": "Sprite", "sprite": "grinderDrum", "sortingOrder": 1}], tag="Saw", position=[-0.75, -2.6], scale=[1.5, 1.5]),
        obj("DrumR", [{"type": "RigidBody", "bodyType": "kinematic", "angularVelocity": 400},
                      {"type": "CircleCollider", "radius": 0.5},
                      {"type": "Sprite", "sprite": "grinderDrum", "sortingOrder": 1}], tag="Saw", position=[0.75, -2.6], scale=[1.5, 1.5]),
        obj("Mouth", [{"type": "BoxCollider", "isTrigger": True, "size": [3.2, 1.6]},
                      {"type": "Jernova", "_exit": "#Exit"}], position=[0, -2.3]),
        {"template": "@templates/effects/grinder_splash", "name": "Exit", "position": [4.2, -3.4]},
        obj("Chute", [{"type": "BoxCollider"}, {"type": "Sprite", "sprite": "girder", "sortingOrder": 2}],
            tag="Concrete", layer=11, position=[4.0, -4.3], rotation=-12, scale=[3.2, 0.35]),
    ])

# ---------------------------------------------------------------- breakables, ropes, movers
def breakable_box(size=1.3):
    return obj("BreakableBox", [
        {"type": "RigidBody", "mass": 0.4},
        {"type": "BoxCollider", "sharedMaterial": "Wood"},
        {"type": "Sprite", "sprite": "crate", "sortingOrder": 1},
        {"type": "BoxDamage"}],
        [{"template": "@templates/effects/debris", "name": "Debris", "active": False}], scale=[size, size])

def furniture(kind):
    # Held to the world by a fixed joint until something hits it hard enough.
    shapes = {
        "table": ([{"type": "BoxCollider", "size": [2.4, 0.2], "offset": [0, 0.46], "sharedMaterial": "Wood"},
                   {"type": "BoxCollider", "size": [0.16, 0.9], "offset": [-1.0, -0.05], "sharedMaterial": "Wood"},
                   {"type": "BoxCollider", "size": [0.16, 0.9], "offset": [1.0, -0.05], "sharedMaterial": "Wood"}], 0.45),
        "chair": ([{"type": "BoxCollider", "size": [0.7, 0.14], "sharedMaterial": "Wood"},
                   {"type": "BoxCollider", "size": [0.12, 1.4], "offset": [-0.29, 0.1], "sharedMaterial": "Wood"},
                   {"type": "BoxCollider", "size": [0.12, 0.6], "offset": [0.29, -0.3], "sharedMaterial": "Wood"}], 0.3),
        "cupboard": ([{"type": "BoxCollider", "size": [1.4, 2.2], "sharedMaterial": "Wood"}], 2.5),
        "shelf": ([{"type": "BoxCollider", "size": [1.8, 0.14], "offset": [0, 0.55], "sharedMaterial": "Wood"},
                   {"type": "BoxCollider", "size": [1.8, 0.14], "offset": [0, -0.05], "sharedMaterial": "Wood"}], 0.8),
    }
    cols, mass = shapes[kind]
    return obj(kind.capitalize(), [{"type": "RigidBody", "mass": mass, "angularDamping": 0.3}] + cols + [
        {"type": "Sprite", "sprite": kind, "sortingOrder": 1},
        {"type": "FixedJoint"},
        {"type": "Furniture"}], tag="Furniture")

def rope_link():
    return obj("RopeLink", [
        {"type": "RigidBody", "mass": 0.15, "angularDamping": 0.4, "linearDamping": 0.05},
        {"type": "CapsuleCollider", "size": [0.16, 0.9]},
        {"type": "HingeJoint", "anchor": [0, 0.5]},
        {"type": "Sprite", "sprite": "ropeLink", "sortingOrder": 0}], layer=14)

def rope(points=6, step=0.0):
    # Links hang straight down: no sideways step, one unit apart.
    return obj("Rope", [
        {"type": "Line", "points": [[0, 0]] * points, "width": 0.16, "color": "#6e5430", "sortingOrder": 0},
        {"type": "Rope", "_empty": "@templates/props/rope_link", "stepX": step, "stepY": 1}])

def lantern(height=5.0):
    # A street lamp: a post, a head on a hinge that swings when something hits it, and its light,
    # which keeps its place under the head and tips with it.
    return obj("Lantern", [], [
        # the post stands behind the road; only the head, at the rider's height, is in the way
        obj("Post", [{"type": "Sprite", "sprite": "pole", "sortingOrder": -4}], position=[0, height / 2], scale=[0.35, height]),
        obj("Arm", [{"type": "Sprite", "sprite": "pole", "sortingOrder": -4}], position=[0.9, height - 0.1], scale=[1.8, 0.2]),
        obj("Head", [{"type": "RigidBody", "mass": 0.6, "angularDamping": 0.6},
                     {"type": "BoxCollider", "size": [1.1, 0.5], "sharedMaterial": "Metal"},
                     {"type": "HingeJoint", "anchor": [0, 0.45], "useLimits": True, "limits": [-70, 70]},
                     {"type": "Sprite", "sprite": "lampHead", "sortingOrder": -3}], position=[1.7, height - 0.6]),
        obj("Light", [{"type": "LanternFixer", "DirectionTarget": "#Head"}], position=[1.7, height - 0.15],
            children=[look("lampGlow", order=-5, pos=[0, -2.3], scale=[3.6, 4.2], name="Cone")]),
    ])

def mover(speed=1.5, direction=(1, 0)):
    # A crane trolley with a billboard, sliding along its rail at a steady pace.
    return obj("Mover", [{"type": "Mover", "speed": speed, "direction": [direction[0], direction[1], 0],
                          "_curve": [[0, 1], [0.1, 1]]}], [
        look("trolley", order=-8, pos=[0, 0], scale=[1.4, 1.4]),
        look("billboard", order=-8, pos=[0, -2.6], scale=[3.2, 1.8], name="Board")])

def main():
    write(os.path.join(ROOT, 'sprites', 'hazards.json'), SPRITES)
    out = os.path.join(ROOT, 'templates', 'props') + '/'
    write(out + 'explosive_crate.json', explosive_crate())
    write(out + 'pickup_crate.json', explosive_crate(pickup=True))
    write(out + 'torch.json', torch())
    write(out + 'oil_puddle.json', oil_puddle())
    write(out + 'press.json', press())
    write(out + 'grinder.json', grinder())
    write(out + 'breakable_box.json', breakable_box())
    for k in ("table", "chair", "cupboard", "shelf"):
        write(out + k + '.json', furniture(k))
    write(out + 'rope_link.json', rope_link())
    write(out + 'rope.json', rope())
    write(out + 'lantern.json', lantern())
    write(out + 'mover.json', mover())
    print("written")

if __name__ == '__main__':
    main()

import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'templates', 'levels') + '/'
G0 = float(sys.argv[1]) if len(sys.argv) > 1 else -1.0

def backdrop(x0, x1, seed, far="#a9c8c0", near="#8dbb7c", clouds=None, extra=None, sun=(40, 24)):
    kids = []
    kids.append(sprite_obj("Sun", "circle", sun, (7, 7), color="#fbe7a1", order=-45))
    for i, (cx, cy, s) in enumerate(clouds or []):
        kids.append(cloud(f"Cloud{i}", cx, cy, s))
    kids.append(hills("FarHills", x0, x1, G0 - 2, 16, 90, far, -30, seed=seed))
    kids.append(hills("NearHills", x0, x1, G0 - 3, 8, 45, near, -25, seed=seed + 7))
    kids += extra or []
    return {"name": "Backdrop", "children": kids}

# ---------------------------------------------------------------- 0: Proving Ground
def proving_ground():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(45).ease(65, G0 + 3).flat(75).ease(95, G0)
    s.flat(178).ramp(8, 10, 12)
    lip = s.x
    s.to(lip + 0.3, G0 - 6).flat(lip + 5).ease(lip + 13, G0 - 1.5, n=6).ease(lip + 55, G0 - 7, n=10)
    s.flat(350).ease(372, G0 - 9.5, n=10).flat(490).to(490, G0 + 30).to(500, G0 + 30)
    ground = terrain(s, G0 - 40)
    h = s.height
    props = []
    props.append(nitro(258, h(258)))
    # a pyramid of light crates
    for row, n in enumerate([3, 2, 1]):
        for i in range(n):
            props.append(crate(f"Crate{row}{i}", 272 + (i - (n - 1) / 2) * 1.25, h(272) + row * 1.2, 1.2, 0.25))
    # a gantry with heavy flaps hanging on hinges at rider height: they swing away, the rider gets swept.
    # The hinges sit 0.2 below the beam, so a flap at rest or swinging never presses into it (a flap jammed
    # against the beam could never come to rest and sleep).
    gx = 300
    props.append(block("GantryTop", gx, h(gx) + 7.3, 4, 0.5, color="#8d8a84"))
    props.append(sprite_obj("GantryPostBack", "boxOutlined", (gx - 1.8, h(gx) + 3.6), (0.35, 7.2), color="#8d8a84", order=-6))
    for i in range(3):
        fx = gx - 0.9 + i * 0.9
        props.append({"name": f"Flap{i}", "position": [r3(fx), r3(h(gx) + 5.4)], "components": [
            {"type": "RigidBody", "mass": 1.5, "angularDamping": 0.8},
            {"type": "BoxCollider", "size": [0.25, 3], "sharedMaterial": "Wood"},
            {"type": "HingeJoint", "anchor": [0, 1.45]}],
            "children": [sprite_obj("Look", "boxOutlined", (0, 0), (0.25, 3), color="#c8402f", order=1)]})
    # a fence of planks to smash through
    for i in range(4):
        props.append(plank(f"Fence{i}", 330 + i * 0.9, h(330) + 1.5, 0.3, 3, 0.45))
    props.append(plank("FenceRail", 331.35, h(330) + 3.15, 3.6, 0.3, 0.3))
    props.append(finish(460, h(460)))
    trees = [tree(f"Tree{i}", x, h(x) - 0.2, 5 + (i % 3)) for i, x in enumerate([-12, 20, 58, 110, 160, 250, 290, 345, 380, 430, 470, 495])]
    signs = [
        sprite_obj("SignPost", "box", (12, h(12) + 1.2), (0.25, 2.4), color="#6b4a32", order=-6),
        sprite_obj("SignBoard", "roundedBoxOutlined", (12, h(12) + 2.6), (2.4, 1.2), color="#f5c451", order=-6,
                   children=[sprite_obj("Arrow", "triangle", (0.08, 0), (0.35, 0.5), color="#2b2118", order=-5, rot=-90)]),
    ]
    back = backdrop(-60, 520, 3, clouds=[(10, G0 + 22, 1), (80, G0 + 26, 1.3), (170, G0 + 21, 0.9), (260, G0 + 25, 1.2), (350, G0 + 23, 1)],
                    extra=trees + signs)
    return {"name": "Proving Ground", "children": [back, ground, {"name": "Props", "children": props}]}

# ---------------------------------------------------------------- 1: Quarry
def quarry():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(30).bumps(110, 1.2, 2)
    s.flat(110).ease(220, G0 + 12, n=18).flat(228).to(248, G0 + 10.5).ramp(8, 7, 6)
    edge = s.x
    s.to(edge + 0.3, G0 + 4).landing(edge + 60, G0 - 10, n=14)
    s.flat(360).ramp(8, 9, 14)
    lip = s.x
    s.to(lip + 0.3, G0 - 22).flat(lip + 8).ease(lip + 28, G0 - 9, n=10).landing(lip + 46, G0 - 10)
    s.bumps(480, 0.6, 6).flat(560).to(560, G0 + 25).to(570, G0 + 25)
    ground = terrain(s, G0 - 60, fill="#9b7b5b", edge="#b9a27f")
    h = s.height
    props = []
    props.append(boulder("Rock0", 75, h(75), 0.7, 1.5))
    props.append(boulder("Rock1", 101, h(101), 0.9, 2))
    # quarry workers on the rim, and a stack of blasting crates at the edge
    # blasting crates on the rim, and a worker waiting beyond the finish line
    for i in range(3):
        props.append(crate(f"Crate{i}", 234 + i * 1.3, h(234 + i * 1.3), 1.2, 0.35, sprite="explosiveCrate", rot=-3.8))
    props.append(crate("Crate3", 234.65, h(234.65) + 1.2, 1.2, 0.35, sprite="explosiveCrate", rot=-3.8))
    props.append(worker("Worker0", 527, h(527)))
    props.append(nitro(330, h(330)))
    for i, x in enumerate([440, 441.5, 455]):
        props.append(crate(f"Box{i}", x, h(x), 1.3, 0.4))
    props.append(finish(520, h(520)))
    rocks = [sprite_obj(f"Rubble{i}", "circleOutlined", (x, h(x) - 0.3), (sz * 1.6, sz), color="#8a847c", order=-6)
             for i, (x, sz) in enumerate([(40, 1.5), (150, 2), (230, 2.5), (300, 1.8), (420, 2.2), (520, 1.6)])]
    trees = [pine(f"Pine{i}", x, h(x) - 0.2, 6 + (i % 3)) for i, x in enumerate([-15, 25, 135, 180, 280, 390, 480, 530])]
    back = backdrop(-60, 580, 11, far="#b7b3a6", near="#a3967e",
                    clouds=[(20, G0 + 24, 1.1), (120, G0 + 30, 1.4), (230, G0 + 20, 1), (340, G0 + 24, 1.2), (460, G0 + 26, 1)],
                    extra=rocks + trees)
    return {"name": "Quarry", "children": [back, ground, {"name": "Props", "children": props}]}

# ---------------------------------------------------------------- 2: Sawmill
def saw(name, x, y, r=1.6, speed=540):
    return sprite_obj(name, "sawBlade", (x, y), (2 * r, 2 * r), order=1, tag="Saw",
                      extra=[{"type": "RigidBody", "bodyType": "kinematic", "angularVelocity": speed}, {"type": "CircleCollider"}])

def sawmill():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(130).ease(150, G0 + 2).flat(175).ease(195, G0)
    s.flat(300).ease(380, G0 + 11, n=14).kicker(392, G0 + 13, n=6)
    s.to(392.3, G0 - 14).flat(400).ease(425, G0 + 2, n=10).landing(450, G0 - 1)
    s.flat(560).ease(575, G0 - 2).flat(640).to(640, G0 + 30).to(650, G0 + 30)
    ground = terrain(s, G0 - 50, fill="#6f5238", edge="#d9b26b")
    h = s.height
    props = []
    # stacked timber
    for row in range(3):
        for i in range(3 - row):
            props.append(plank(f"Timber{row}{i}", 62 + (i - (2 - row) / 2) * 2.1, h(62) + 0.35 + row * 0.7, 2, 0.6, 0.7, color="#b9824a"))
    # blades overhead, at rider height
    for i, x in enumerate([110, 230]):
        props.append(saw(f"Saw{i}", x, h(x) + 5.4))
        props.append(sprite_obj(f"SawArm{i}", "boxOutlined", (x, h(x) + 9), (0.5, 7), color="#6f6962", order=0))
    # logs swinging on short chains across the track
    for k, x in enumerate([265, 500]):
        top = h(x) + 11.9
        anchor = block(f"Beam{k}", x, top + 0.3, 4, 0.6, color="#6f6962")
        props.append(anchor)
        links = []
        prev = f"#Props/Beam{k}"
        for j in range(3):
            ly = top - 1 - j * 2
            link = {"name": f"Chain{k}{j}", "position": [x, r3(ly)], "components": [
                {"type": "RigidBody", "mass": 0.4, "angularDamping": 0.5},
                {"type": "CapsuleCollider", "size": [0.25, 2]},
                # the first link hangs from the beam, which is static ground: it is tied to the world
                {"type": "HingeJoint", "anchor": [0, 1]} | ({"connectedBody": prev + ":RigidBody"} if j else {})],
                "children": [sprite_obj("Look", "capsuleOutlined", (0, 0), (2.1, 0.3), color="#3b3733", order=0, rot=90)]}
            links.append(link)
            prev = f"#Props/Chain{k}{j}"
        props += links
        props.append({"name": f"Log{k}", "position": [x, r3(top - 7.3)], "components": [
            {"type": "RigidBody", "mass": 2.5, "angularDamping": 0.3},
            {"type": "BoxCollider", "size": [5, 1], "sharedMaterial": "Wood"},
            {"type": "HingeJoint", "connectedBody": prev + ":RigidBody", "anchor": [0, 0.4]}],
            "children": [sprite_obj("Look", "capsuleOutlined", (0, 0), (5, 2), color="#a0703f", order=1)]})
    props.append(nitro(325, h(325)))
    for i, x in enumerate([394, 398]):
        props.append(saw(f"PitSaw{i}", x, h(x) + 0.6, r=1.4, speed=-720))
    # the mill office's furniture, and boxes of offcuts
    for i, x in enumerate([535, 539]):
        props.append(plank(f"Table{i}", x, h(x) + 1.25, 2.4, 0.25, 0.35, color="#8c5a33"))
        props.append(plank(f"TableLegL{i}", x - 0.9, h(x) + 0.55, 0.2, 1.1, 0.15, color="#8c5a33"))
        props.append(plank(f"TableLegR{i}", x + 0.9, h(x) + 0.55, 0.2, 1.1, 0.15, color="#8c5a33"))
    for i, x in enumerate([515, 516.4, 515.7]):
        props.append(crate(f"Box{i}", x, h(x) + (1.3 if i == 2 else 0), 1.3, 0.4))
    props.append(finish(610, h(610)))
    sheds = []
    for i, x in enumerate([40, 180, 330, 460, 590]):
        sheds.append(mesh(f"Shed{i}", [(x - 9, h(x) - 1), (x + 9, h(x) - 1), (x + 9, h(x) + 7), (x, h(x) + 11), (x - 9, h(x) + 7)],
                          "#8e6b52", -20, outline="#5d4130", ow=0.3))
    trees = [pine(f"Pine{i}", x, h(x) - 0.2, 8 + (i % 3)) for i, x in enumerate([-10, 95, 210, 290, 420, 540, 625])]
    back = backdrop(-60, 680, 23, far="#9fb8a8", near="#6e9a6a",
                    clouds=[(0, G0 + 25, 1), (140, G0 + 22, 1.2), (280, G0 + 28, 1.1), (420, G0 + 24, 1.3), (560, G0 + 22, 1)],
                    extra=sheds + trees)
    return {"name": "Sawmill", "children": [back, ground, {"name": "Props", "children": props}]}

import os
os.makedirs(OUT, exist_ok=True)
write(OUT + 'proving_ground.json', proving_ground())
write(OUT + 'quarry.json', quarry())
write(OUT + 'sawmill.json', sawmill())
print("written")

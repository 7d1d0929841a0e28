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
    s.flat(30).bumps(100, 1.2, 2)
    s.flat(110).ease(200, G0 + 12, n=16).flat(262)
    edge = s.x
    s.to(edge + 0.3, G0 + 4).landing(edge + 60, G0 - 10, n=14)
    s.flat(380).ease(410, G0 - 14, n=10).flat(440)
    s.bumps(480, 0.6, 6).flat(560).to(560, G0 + 25).to(570, G0 + 25)
    ground = terrain(s, G0 - 60, fill="#9b7b5b", edge="#b9a27f")
    h = s.height
    props = []
    props.append(boulder("Rock0", 75, h(75), 0.7, 1.5))
    props.append(boulder("Rock1", 101, h(101), 0.9, 2))
    # The blasting gallery on the rim: a row of crates under a rock roof with the quarrymen among
    # them. The first crate the vehicle meets sets the whole row off in the same instant; the blast
    # throws the men (and the rider) up against the roof.
    rim = h(230)
    # The roof is the underside of an overhanging rock; its face is what the blast throws men against.
    props.append(block("GalleryRoof", 241, rim + 14.5, 34, 14, color="#8a7a66"))
    props.append(sprite_obj("GalleryShade", "box", (241, rim + 7.2), (33, 0.5), color="#5b4f42", order=1))
    # The shot is fired as the vehicle comes up the road: just far enough that the blast's push
    # misses it, near enough that it drives into what comes down.
    props.append(trigger("Shotfirer", 221, rim + 2, 1, 6, [("#Props/Tnt0:ItemsTnt", "Boom")]))
    for i, x in enumerate([232, 236, 240, 244, 248, 252]):
        props.append(tnt(f"Tnt{i}", x, rim))
    props.append(tnt("Tnt6", 236, rim, stack=1))
    props.append(tnt("Tnt7", 248, rim, stack=1))
    for i, x in enumerate([234, 242, 250]):
        props.append(worker(f"Miner{i}", x, rim, reach=1.0))
    # Down in the pit: men running at the vehicle, and the foreman waiting by the ramp.
    # They come out of the hut when the vehicle lands in the pit.
    for i, x in enumerate([350, 358]):
        props.append(runner(f"Runner{i}", x, h(x), speed=2.5))
        props.append(reveal(f"RunnerCue{i}", 312, h(312) + 3, 1, 8, f"#Props/Runner{i}"))
    props.append(worker("Foreman", 338, h(338)))
    props.append(nitro(346, h(346)))
    # Before the finish: a stack of boxes and two men who watched it all.
    for i, x in enumerate([470, 471.4, 470.7]):
        props.append(breakable(f"Box{i}", x, h(x), stack=1 if i == 2 else 0))
    props.append(worker("Watcher0", 500, h(500)))
    props.append(worker("Watcher1", 508, h(508)))
    props.append(finish(520, h(520)))
    rocks = [sprite_obj(f"Rubble{i}", "circleOutlined", (x, h(x) - 0.3), (sz * 1.6, sz), color="#8a847c", order=-6)
             for i, (x, sz) in enumerate([(40, 1.5), (150, 2), (300, 1.8), (420, 2.2), (540, 1.6)])]
    trees = [pine(f"Pine{i}", x, h(x) - 0.2, 6 + (i % 3)) for i, x in enumerate([-15, 25, 135, 180, 280, 390, 480, 530])]
    back = backdrop(-60, 580, 11, far="#b7b3a6", near="#a3967e",
                    clouds=[(20, G0 + 24, 1.1), (120, G0 + 30, 1.4), (230, G0 + 20, 1), (340, G0 + 24, 1.2), (460, G0 + 26, 1)],
                    extra=rocks + trees)
    return {"name": "Quarry", "children": [back, ground, {"name": "Props", "children": props}]}

# ---------------------------------------------------------------- 2: Sawmill
def saw(name, x, y, r=1.6, speed=540):
    return sprite_obj(name, "sawBlade", (x, y), (2 * r, 2 * r), order=1, tag="Saw",
                      extra=[{"type": "RigidBody", "bodyType": "kinematic", "angularVelocity": speed}, {"type": "CircleCollider"}])

def hanging_log(k, x, top, links=4):
    """A log on a rope of `links` links hanging from `top` at `x`."""
    # The rope lays link i at (count, count - i) from its own place: put it so that link 0 hangs
    # just below the beam.
    rope = {"template": "@templates/props/rope", "name": f"Rope{k}", "position": [r3(x - links), r3(top - 0.6 - links)],
            "fields": {":Line": {"points": [[0, 0]] * links}, ":Rope": {"_target": f"#Props/Log{k}:DistanceJoint"}}}
    log_y = top - 0.6 - links - 1.2
    log = {"name": f"Log{k}", "position": [x, r3(log_y)], "components": [
        {"type": "RigidBody", "mass": 2.5, "angularDamping": 0.3},
        {"type": "BoxCollider", "size": [5, 1], "sharedMaterial": "Wood"},
        {"type": "DistanceJoint", "anchor": [0, 0.45]},
        {"type": "Flammable"}],
        "children": [sprite_obj("Look", "logEnd", (0, 0), None, order=1)]}
    return [rope, log]

def furniture_plank(name, x, y, w):
    """A plank held up by a fixed joint: it comes down when something hits it."""
    return {"name": name, "tag": "Furniture", "position": [r3(x), r3(y)], "components": [
        {"type": "RigidBody", "mass": 1.2},
        {"type": "BoxCollider", "size": [w, 0.3], "sharedMaterial": "Wood"},
        {"type": "FixedJoint"}, {"type": "Furniture"}],
        "children": [sprite_obj("Look", "boxOutlined", (0, 0), (w, 0.3), color="#c99a5b", order=1)]}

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
    # logs swinging on ropes across the track
    for k, x in enumerate([265, 500]):
        top = h(x) + 11.9
        props.append(block(f"Beam{k}", x, top + 0.3, 4, 0.6, color="#6f6962"))
        props += hanging_log(k, x, top, links=4)
    props.append(worker("Sawyer0", 120, h(120)))
    props.append(worker("Sawyer1", 245, h(245)))
    # The stump-blasting store: a few crates under the drying shed's roof, fired as the vehicle
    # comes round the bend; the men beside them go up into the rafters.
    props.append(block("ShedRoof", 210, h(210) + 8.6, 22, 1.2, color="#6f5238"))
    for i, x in enumerate([204, 208, 212]):
        t = tnt(f"Tnt{i}", x, h(x))
        # thrown forward and up, into the rafters and on along the road, not in a heap in front
        t["fields"] = {"Explosion/Blast:PushField": {"forceAngle": 55}}
        props.append(t)
    for i, x in enumerate([206, 210]):
        props.append(worker(f"Stacker{i}", x, h(x), reach=0.8))
    props.append(trigger("Fuse", 193, h(193) + 2, 1, 6, [("#Props/Tnt0:ItemsTnt", "Boom")]))
    props.append(nitro(325, h(325)))
    # The grinder waits in the pit under the jump; a man on the plank over it goes in when the
    # vehicle knocks the plank off its mounts.
    props.append(inst("grinder", 396, h(396) + 3.5, "Grinder"))
    props.append(furniture_plank("PitPlank", 396, h(391) - 0.8, 6.4))
    props.append(worker("Feeder", 397, h(391) - 0.65, reach=2))
    # the mill office: tables, a chair, a cupboard and a shelf that tear loose
    # The office: a chair on the floor and, on the wall at the rider's height, a shelf and a cupboard
    # that tear loose when the rider goes into them.
    props.append(furniture_at("chair", "Chair0", 580, h(580)))
    props.append(furniture_at("shelf", "Shelf0", 586, h(586) + 2.9))
    props.append(furniture_at("cupboard", "Cupboard0", 592, h(592) + 3.0))
    props.append(worker("Clerk", 596, h(596)))
    for i, x in enumerate([515, 516.4, 515.7]):
        props.append(breakable(f"Box{i}", x, h(x), stack=1 if i == 2 else 0))
    props.append(worker("Foreman", 603, h(603)))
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

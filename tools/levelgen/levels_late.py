"""Writes levels 5 to 8 (Military Base, Canyon, The Gauntlet, Finale) into data/templates/levels/,
and the drawings only they use (data/sprites/levels_late.json), from the layouts below and the
building blocks in lib.py. Run it after changing a layout: python3 tools/levelgen/levels_late.py
(an optional argument shifts the ground height, as for levels.py)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *  # noqa: F401,F403
from palettes import PALETTES

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', '..', 'data')
OUT = os.path.join(DATA, 'templates', 'levels') + '/'
G0 = float(sys.argv[1]) if len(sys.argv) > 1 else -1.0
INK = "#2b2118"


def backdrop(x0, x1, seed, far, near, clouds=(), extra=(), sun=(40, 24), sun_color="#fbe7a1"):
    kids = [sprite_obj("Sun", "circle", sun, (7, 7), color=sun_color, order=-45)]
    for i, (cx, cy, s) in enumerate(clouds):
        kids.append(cloud(f"Cloud{i}", cx, cy, s))
    kids.append(hills("FarHills", x0, x1, G0 - 2, 16, 90, far, -30, seed=seed))
    kids.append(hills("NearHills", x0, x1, G0 - 3, 8, 45, near, -25, seed=seed + 7))
    kids += list(extra)
    return {"name": "Backdrop", "children": kids}


def soldier(name, x, ground_y, reach=2.5):
    """A figure standing guard: shells burst on it (its trigger is a "Character")."""
    w = worker(name, x, ground_y, reach)
    w["tag"] = "Character"
    return w


def mount(name, x, y, w, h, sprite, mass=1.0, color=None, order=1, rot=None, floor=False):
    """A breakaway mount: held to the world by a fixed joint until something that is not the vehicle
    hits it hard, or a blast tears it off. A `floor` is one that figures stand on: harmless to touch
    ("Concrete"), so standing there does not knock them down before anything has happened."""
    o = sprite_obj(name, sprite, (x, y), (w, h), color=color, order=order, rot=rot, tag="Concrete" if floor else None,
                   extra=[{"type": "RigidBody", "mass": mass, "angularDamping": 0.3},
                          {"type": "BoxCollider", "sharedMaterial": "Wood"},
                          {"type": "FixedJoint"}, {"type": "Up"}])
    return o


def scenery(name, sprite, x, y, w, h, color=None, order=-8, rot=None):
    return sprite_obj(name, sprite, (x, y), (w, h), color=color, order=order, rot=rot)


def sandbags(name, x, ground_y, n=3):
    """A low wall of sandbags behind the road (drawn only: the men behind them are in the way)."""
    return sprite_obj(name, "sandbags", (x, ground_y + 0.35), (1.6 * n, 0.8), order=-3)


def waiting_presses(names_xs, road_y, gap, ahead=40, after=None):
    """Presses over the road that work only while the vehicle is among them: their rams rest against
    their top stops (and sleep) until it is `ahead` units short of the first, a cycle or so before it
    gets there, and (with `after`) stop again once it is `after` units past the last, out of sight. Working from the
    level's first frame they crushed their men long before anyone came and pounded the heap for the
    rest of the run."""
    out = []
    for name, x in names_xs:
        press = press_at(name, x, road_y, gap=gap)
        press["fields"] = {"Ram:Press": {"enabled": False}}
        out.append(press)
    refs = [f"#Props/{n}/Ram:Press" for n, _ in names_xs]
    # Each fires once: firing every time something of the vehicle came by, a part thrown back (or
    # the rider) started the line again for the rest of the run.
    ends = [("Start", names_xs[0][1] - ahead, "enable")]
    if after is not None:
        ends.append(("Stop", names_xs[-1][1] + after, "disable"))
    for suffix, x, field in ends:
        out.append({"name": names_xs[0][0] + suffix, "position": [r3(x), r3(road_y + 3)], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [1, 8]},
            {"type": "LevelTrigger", field: refs}]})
    return out


def share_push(props, *groups):
    """Crates that stand together share one crate's push and a fifth between them. Each crate's field
    pushes what is within reach of it, so a man beside a stack of eight was thrown up at two to three
    hundred units a second and flew out of sight for half a minute (awake, the swept pass on for the
    whole world the while); now a blast throws him up at about fifty. `groups`: name prefixes."""
    for prefix in groups:
        members = [o for o in props if o.get("name", "").startswith(prefix) and
                   o.get("template") in ("@templates/props/explosive_crate", "@templates/props/pickup_crate")]
        for o in members:
            o.setdefault("fields", {})["Explosion/Blast:PushField"] = {"forceMagnitude": round(420 * 1.2 / len(members))}


# ---------------------------------------------------------------- 5: Military Base
def military_base():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(70).ease(92, G0 + 2).flat(158).ease(176, G0)
    s.flat(250).ease(272, G0 + 4.5, n=10).flat(284).ramp(6, 4, 16)
    lip = s.x
    s.to(lip + 0.3, G0 + 1.5).landing(lip + 34, G0 - 1, n=10)
    s.flat(380).ramp(7, 5, 14)
    lip2 = s.x
    s.to(lip2 + 0.3, G0 - 2).landing(lip2 + 36, G0 - 4, n=10).flat(500).to(500, G0 + 30).to(510, G0 + 30)
    ground = terrain(s, G0 - 50, palette=PALETTES["military_base"])
    h = s.height
    props = []
    # The gate: a barrier arm across the road at the height of a rider standing, and a sentry.
    props.append(scenery("GatePost", "boxOutlined", 44, h(44) + 2.2, 0.5, 4.4, color="#8d8a84", order=-4))
    props.append(mount("GateArm", 47.5, h(49) + 4.2, 6, 0.3, "barrierArm", mass=0.5))
    props.append(soldier("Sentry", 56, h(56)))
    # The range: boards on poles and men behind sandbags; a shell takes them apart, and so does a rider
    # who meets a board.
    for i, (x, top) in enumerate([(104, 4.6), (118, 5.6), (132, 4.4), (146, 6.0)]):
        props.append(scenery(f"TargetPole{i}", "boxOutlined", x, h(x) + top / 2, 0.22, top, color="#6b4a32", order=-3))
        props.append(mount(f"Target{i}", x, h(x) + top + 0.7, 1.6, 1.6, "targetBoard", mass=0.5, order=0))
    for i, x in enumerate([112, 126, 140]):
        props.append(sandbags(f"Sandbags{i}", x - 1.8, h(x)))
        props.append(soldier(f"Rifleman{i}", x, h(x), reach=1.5))
    # The ammunition dump under the watchtower: a chain of crates lit by a fuse as the vehicle comes,
    # which tears the tower's platform off its posts and brings its lookouts down on the road.
    for i in range(7):
        props.append(tnt(f"Ammo{i}", 196 + i * 1.3, h(196)))
    for i in range(3):
        props.append(tnt(f"AmmoTop{i}", 197.3 + i * 2.6, h(196), stack=1))
    props.append(trigger("DumpFuse", 188, h(188) + 3, 1, 8, [("#Props/Ammo0:ItemsTnt", "Boom")]))
    tower_x, deck = 222, h(222) + 9
    for i, dx in enumerate([-2.6, 2.6]):
        props.append(scenery(f"TowerLeg{i}", "boxOutlined", tower_x + dx, h(tower_x) + 4.4, 0.4, 8.8, color="#7a5a3c", order=-3))
    props.append(mount("TowerDeck", tower_x, deck, 7, 0.5, "boxOutlined", mass=3, color="#8c6a44", floor=True))
    props.append(mount("TowerRoof", tower_x, deck + 5, 7.6, 0.4, "boxOutlined", mass=1.5, color="#5a6a3a"))
    for i, dx in enumerate([-1.8, 1.8]):
        props.append(soldier(f"Lookout{i}", tower_x + dx, deck + 0.25, reach=0.5))
    # Over the bunker: a radio mast with its dish, and the men on the roof.
    props.append(scenery("Mast", "boxOutlined", 279, h(279) + 5, 0.3, 10, color="#8d8a84", order=-3))
    props.append(mount("Dish", 279, h(279) + 9.2, 2.4, 0.8, "radarDish", mass=0.8))
    props.append(soldier("Radioman", 275, h(275)))
    props.append(soldier("Signaller", 282, h(282), reach=1.5))
    # The parade ground: a line of men, a flag and the officers' tent.
    for i, x in enumerate([336, 340, 344, 348]):
        props.append(soldier(f"Parade{i}", x, h(x), reach=1.2))
    props.append(scenery("FlagPole", "boxOutlined", 356, h(356) + 6, 0.2, 12, color="#cfcac2", order=-3))
    props.append(mount("Flag", 357.3, h(356) + 11, 2.6, 1.6, "flag", mass=0.3, order=-2))
    props.append(nitro(364, h(364)))
    # The fuel depot beyond the last jump: barrels that go up when something lands among them.
    for i in range(4):
        props.append(tnt(f"Fuel{i}", lip2 + 30 + i * 1.3, h(lip2 + 30)))
    for i, x in enumerate([466, 472]):
        props.append(soldier(f"Guard{i}", x, h(x)))
    props.append(finish(480, h(480)))
    # Backdrop: tents, hangars and parked trucks behind the road.
    extra = []
    for i, x in enumerate([20, 160, 300, 440]):
        extra.append(mesh(f"Hangar{i}", [(x - 12, h(x) - 1)] +
                          [(x + 12 * math.cos(a / 8 * math.pi), h(x) - 1 + 9 * math.sin(a / 8 * math.pi)) for a in range(8, -1, -1)],
                          "#7b8262", -22, outline="#4c5238", ow=0.3))
    for i, x in enumerate([70, 186, 240, 330, 410]):
        extra.append(mesh(f"Tent{i}", [(x - 4, h(x) - 0.5), (x + 4, h(x) - 0.5), (x, h(x) + 4)], "#8a8a58", -12,
                          outline="#5a5a38", ow=0.2))
    for i, x in enumerate([90, 260, 420]):
        extra.append(scenery(f"Truck{i}", "armyTruck", x, h(x) + 1.3, 6, 3, order=-10))
    back = backdrop(-60, 520, 53, far="#aab39a", near="#8e9a72",
                    clouds=[(30, G0 + 25, 1.2), (150, G0 + 28, 1), (280, G0 + 24, 1.3), (420, G0 + 27, 1.1)],
                    extra=extra, sun=(70, 25))
    return {"name": "Military Base", "children": [back, ground, {"name": "Props", "children": props}]}


# ---------------------------------------------------------------- 6: Canyon
def switching_ramp(name, x, y, approach=14):
    """A ramp that lies low until the vehicle comes, then rears up into a tall kicker for good: its
    trigger reaches back along the road so the switch is seen from a distance."""
    low = [(0, 0), (12, 0), (12, 0.9), (6, 0.45)]
    tall = [(0, 0), (12, 0), (12, 6.2)] + [(12 * t, 6.2 * t ** 2.2) for t in (0.9, 0.75, 0.6, 0.45, 0.3, 0.15)]
    def look(n, pts, color, active):
        o = mesh(n, pts, color, 0, outline="#5a2e1e", ow=0.2)
        if not active:
            o["active"] = False
        return o
    return {"name": name, "tag": "Concrete", "layer": 11, "position": [r3(x), r3(y)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [approach, 8], "offset": [r3(-approach / 2), 4]},
        {"type": "PolygonCollider", "paths": [[[r3(a), r3(b)] for a, b in low]], "sharedMaterial": "Ground"},
        {"type": "PolygonCollider", "paths": [[[r3(a), r3(b)] for a, b in tall]], "sharedMaterial": "Ground"},
        {"type": "Rampa", "_rampa": [f"#Props/{name}:PolygonCollider[0]", f"#Props/{name}:PolygonCollider[1]"],
         "_looks": [f"#Props/{name}/Low", f"#Props/{name}/Tall"]}],
        "children": [look("Low", low, "#b8704a", True), look("Tall", tall, "#b8704a", False)]}


def rope_bridge(name, x0, x1, y, planks=14, mass=2.0, sag=0.8):
    """Planks hung on hinges from post to post: it sags as the vehicle crosses. Ground to the
    vehicle (layer 11, harmless). The planks are laid on the curve the bridge hangs in, `sag` below
    the posts in the middle: laid out straight, its chain was exactly as long as the span, so it
    could sag only by pulling its hinges apart, and it bobbed on them for the whole run."""
    pts = []
    for i in range(planks + 1):
        t = i / planks
        pts.append((x0 + (x1 - x0) * t, y - sag * (1 - (2 * t - 1) ** 2)))
    out = []
    for i in range(planks):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        w = math.hypot(bx - ax, by - ay)
        rot = math.degrees(math.atan2(by - ay, bx - ax))
        # The plank's object is scaled to (w, 0.5) for its picture, and its collider and hinge anchors
        # are in that scaled frame: (±0.5, 0) are its ends. (Given in world units, they were scaled
        # again: every box twice as long and each hinge at the next plank's centre, the end planks
        # lying on the road on both sides, and the bridge never came to rest.)
        hinge = {"type": "HingeJoint", "anchor": [-0.5, 0]}
        if i:
            hinge["connectedBody"] = f"#Props/{name}{i - 1}:RigidBody"
        box = {"type": "BoxCollider", "size": [0.96, 0.6], "sharedMaterial": "Wood"}
        if i in (0, planks - 1):
            # Kept clear of the cliff's edge: a plank end resting on the ground while hinged to the
            # post is a contact and a joint that fight for ever.
            box["size"] = [0.8, 0.6]
            box["offset"] = [0.08 if i == 0 else -0.08, 0]
        comps = [{"type": "RigidBody", "mass": mass, "angularDamping": 2, "linearDamping": 1.0, "groupSleep": True}, box, hinge]
        if i == planks - 1:
            comps.append({"type": "HingeJoint", "anchor": [0.5, 0]})  # to the far post
        out.append(sprite_obj(f"{name}{i}", "plankRope", ((ax + bx) / 2, (ay + by) / 2), (w, 0.5), order=1, rot=rot,
                              tag="Concrete", layer=11, extra=comps))
    for i, px in enumerate([x0, x1]):
        out.append(scenery(f"{name}Post{i}", "boxOutlined", px, y + 1.2, 0.4, 3.2, color="#6b4a32", order=2))
    return out


def canyon():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(40).ease(100, G0 - 7, n=12).flat(128)
    ramp_x = s.x
    s.flat(ramp_x + 12)
    edge = s.x
    s.to(edge + 0.3, G0 - 60)
    s.to(edge + 27, G0 - 60).to(edge + 27.3, G0 - 15).landing(edge + 66, G0 - 20, n=12)
    s.flat(262)
    ferry_gap = s.x
    s.to(ferry_gap + 0.3, G0 - 60).to(ferry_gap + 11.7, G0 - 60).to(ferry_gap + 12, G0 - 20)
    s.flat(310)
    bridge0 = s.x
    s.to(bridge0 + 0.3, G0 - 60).to(bridge0 + 19.7, G0 - 60).to(bridge0 + 20, G0 - 20)
    s.flat(370).ease(410, G0 - 26, n=10).flat(418).ramp(7, 4, 18)
    lip = s.x
    s.to(lip + 0.3, G0 - 30).landing(lip + 40, G0 - 34, n=10).flat(560).to(560, G0 + 30).to(570, G0 + 30)
    ground = terrain(s, G0 - 80, palette=PALETTES["canyon"])
    h = s.height
    props = []
    props.append(nitro(88, h(88)))
    props.append(switching_ramp("Ramp", ramp_x, h(ramp_x)))
    # The ferry: a raft of planks on a cable, sliding slowly across the second gorge; long enough to
    # bridge it for the whole minute of a run. It lies on the road with a gentle slope at each end, so
    # no wheel meets a seam between it and the ground.
    raft = [(0, 0), (34, 0), (31.5, 0.2), (2.5, 0.2)]
    props.append({"name": "Ferry", "tag": "Concrete", "layer": 11, "position": [r3(ferry_gap - 16), r3(h(ferry_gap))],
                  "components": [{"type": "PolygonCollider", "paths": [[list(p) for p in raft]], "sharedMaterial": "Wood"},
                                 {"type": "Mover", "speed": 0.25, "direction": [1, 0, 0], "_curve": [[0, 1], [0.1, 1]]}],
                  "children": [mesh("Look", raft, "#8c6a44", 1, outline=INK, ow=0.08)] +
                              [sprite_obj(f"Seam{i}", "box", (3.0 + i * 1.45, 0.1), (0.06, 0.18), color="#6e5034", order=2)
                               for i in range(20)]})
    props += rope_bridge("Plank", bridge0, bridge0 + 20, h(bridge0) - 0.15, planks=10, mass=3, sag=0.8)
    # Cable cars drifting back along the valley, high overhead.
    props.append(scenery("Cable", "box", 300, h(300) + 14.5, 260, 0.08, color="#3b3733", order=-6))
    for i, (x, sp) in enumerate([(330, 1.2), (450, 1.6), (560, 1.4)]):
        props.append({"name": f"CableCar{i}", "position": [x, r3(h(300) + 12.8)], "components": [
            {"type": "Mover", "speed": sp, "direction": [-1, 0, 0], "_curve": [[0, 1], [0.1, 1]]}],
            "children": [sprite_obj("Look", "gondola", (0, 0), (2.6, 3.4), order=-5)]})
    # Prospectors along the way, and a camp before the finish.
    # Prospectors on the far slope, where the vehicles come down out of the long jump.
    for i, x in enumerate([edge + 36, edge + 44]):
        props.append(worker(f"Prospector{i}", x, h(x), reach=1.5))
    # The camp, just short of the line: whatever the vehicle hits there, it rolls on over the line.
    for i, x in enumerate([lip + 82, lip + 85, lip + 88]):
        props.append(worker(f"Camper{i}", x, h(x), reach=1.5))
    for i, x in enumerate([lip + 74, lip + 75.4]):
        props.append(breakable(f"Barrel{i}", x, h(x)))
    props.append(tnt("Dynamite", lip + 79, h(lip + 79)))
    props.append(finish(lip + 90, h(lip + 90)))
    extra = []
    for i, (x, w, t) in enumerate([(-10, 16, 12), (70, 22, 16), (150, 12, 20), (230, 26, 13), (330, 18, 18), (430, 24, 15), (520, 14, 12)]):
        y0 = G0 + 4
        extra.append(mesh(f"Mesa{i}", [(x - w / 2 - 3, y0), (x + w / 2 + 3, y0), (x + w / 2, y0 + t), (x - w / 2, y0 + t)],
                          "#d49a72" if i % 2 else "#cc8e68", -32, outline="#b47a58", ow=0.25))
    for i, x in enumerate([20, 200, 280, 390, 500]):
        extra.append(scenery(f"Cactus{i}", "cactus", x, h(x) + 1.6, 1.6, 3.2, order=-6))
    back = backdrop(-60, 580, 61, far="#d8a47e", near="#c48a62",
                    clouds=[(20, G0 + 24, 1), (200, G0 + 28, 1.2), (380, G0 + 22, 1.1), (520, G0 + 26, 0.9)],
                    extra=extra, sun=(50, 22), sun_color="#ffe0a0")
    return {"name": "Canyon", "children": [back, ground, {"name": "Props", "children": props}]}


# ---------------------------------------------------------------- 7: The Gauntlet
def saw(name, x, y, r=1.6, speed=540):
    return sprite_obj(name, "sawBlade", (x, y), (2 * r, 2 * r), order=1, tag="Saw",
                      extra=[{"type": "RigidBody", "bodyType": "kinematic", "angularVelocity": speed}, {"type": "CircleCollider"}])


def saw_on_arm(props, name, x, ground_y, bottom=4.4, r=1.6, speed=540):
    """A blade on an arm from the roof, its lowest edge `bottom` above the road: it takes a rider's
    head off and lets the vehicles under it pass."""
    props.append(saw(name, x, ground_y + bottom + r, r, speed))
    props.append(scenery(name + "Arm", "boxOutlined", x, ground_y + bottom + r + 4, 0.5, 8, color="#6f6962", order=0))


def hanging_log(name, x, top, links=4):
    """A log hung on a rope of `links` links from a beam whose underside is at `top`. The rope lays
    link i at (count, count - i) from its own place, link 0 just under the beam; the log's top is
    hooked to the lowest link's lower end. (Hooked 1.3 units below it, where the log used to hang,
    the rope levered the last light link about and the log jigged on it the whole run.)"""
    rope_y = top - 0.6 - links
    rope = {"template": "@templates/props/rope", "name": f"{name}Rope", "position": [r3(x - links), r3(rope_y)],
            "fields": {":Line": {"points": [[0, 0]] * links},
                       ":Rope": {"_target": f"#Props/{name}:DistanceJoint", "_empty": "@templates/props/log_rope_link"}}}
    link_bottom = rope_y + 1 - 0.45
    # Damped, and put to sleep with its rope as a group once it hangs nearly still: struck, a log
    # swings a few times and comes to rest instead of swaying for the rest of the run.
    log = {"name": name, "position": [x, r3(link_bottom - 0.45)], "components": [
        {"type": "RigidBody", "mass": 2.5, "linearDamping": 1.0, "angularDamping": 0.5, "groupSleep": True},
        {"type": "BoxCollider", "size": [5, 1], "sharedMaterial": "Wood"},
        {"type": "DistanceJoint", "anchor": [0, 0.45]},
        {"type": "Flammable"}],
        "children": [sprite_obj("Look", "logEnd", (0, 0), None, order=1)]}
    return [rope, log]


def gauntlet():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(190).ease(206, G0 + 3).flat(232).kicker(246, G0 + 7, n=6)
    lip = s.x
    pit = G0 - 12
    s.to(lip + 0.3, pit).flat(lip + 10).ease(lip + 30, G0 + 1, n=10).landing(lip + 52, G0 - 1)
    s.flat(400).ease(416, G0 - 3).flat(480).to(480, G0 + 30).to(490, G0 + 30)
    ground = terrain(s, G0 - 50, palette=PALETTES["gauntlet"])
    h = s.height
    props = []
    # The blade alley: three blades over the road at head height, and a man waiting under each.
    for i, x in enumerate([52, 70, 88]):
        saw_on_arm(props, f"Blade{i}", x, h(x), speed=540)
        props.append(worker(f"Sawyer{i}", x + 5, h(x + 5), reach=1.5))
    # The press line: a man under each ram.
    xs = [116, 136, 156]
    props += waiting_presses([(f"Press{i}", x) for i, x in enumerate(xs)], h(xs[0]), gap=3.6, ahead=48, after=34)
    for i, x in enumerate(xs):
        props.append(worker(f"Presser{i}", x + 0.5, h(x), reach=1.2))
    # Powder on the rise before the jump: a stack that goes up as the vehicle climbs past it.
    for i in range(5):
        props.append(tnt(f"Powder{i}", 212 + i * 1.3, h(212)))
    for i in range(3):
        props.append(tnt(f"PowderTop{i}", 213.3 + i * 1.3, h(212), stack=1))
    props.append(worker("Powderman", 219.5, h(219.5), reach=0.8))
    props.append(trigger("PowderFuse", 204, h(204) + 3, 1, 8, [("#Props/Powder0:ItemsTnt", "Boom")]))
    share_push(props, "Powder")
    # The jump over the grinder: it waits in the pit; a man on a plank over it goes in when the
    # vehicle (or its rider) knocks the plank off its mounts.
    props.append(inst("grinder", lip + 5, pit + 3.5, "Grinder"))
    props.append(mount("PitPlank", lip + 5, h(lip) - 1.4, 4.6, 0.3, "boxOutlined", mass=1.2, color="#8c6a44", floor=True))
    props.append(worker("Feeder", lip + 5.5, h(lip) - 1.25, reach=2))
    # Logs swinging across the road, then a second alley of blades, lower, and breakables. The logs
    # hang on the flat beyond the landing: nearer, a vehicle coming off the jump landed on the first
    # and stayed there.
    for k, x in enumerate([326, 340]):
        top = h(x) + 9.0  # the log clears the car's roof and meets its rider
        props.append(block(f"Beam{k}", x, top + 0.3, 4, 0.6, color="#6f6962"))
        props += hanging_log(f"Log{k}", x, top)
    for i, x in enumerate([352, 366, 380]):
        saw_on_arm(props, f"LowBlade{i}", x, h(x), bottom=4.0, speed=600)
    for i, x in enumerate([392, 393.4, 392.7]):
        props.append(breakable(f"Box{i}", x, h(x), stack=1 if i == 2 else 0))
    props.append(nitro(424, h(424)))
    for i, x in enumerate([440, 444, 448]):
        props.append(worker(f"Foreman{i}", x, h(x), reach=1.5))
    props.append(finish(458, h(458)))
    halls = [mesh(f"Hall{i}", [(x - 16, h(x) - 1), (x + 16, h(x) - 1), (x + 16, h(x) + 13), (x - 16, h(x) + 13)],
                  "#5e4a4e", -22, outline="#3a2a2e", ow=0.3) for i, x in enumerate([70, 136, 350, 440])]
    back = backdrop(-60, 500, 71, far="#8a7a80", near="#6e5e64", clouds=[(40, G0 + 26, 1.1), (260, G0 + 28, 1.2), (420, G0 + 25, 1)],
                    extra=halls, sun=(60, 26), sun_color="#f0c8a0")
    return {"name": "The Gauntlet", "children": [back, ground, {"name": "Props", "children": props}]}


# ---------------------------------------------------------------- 8: Finale
def hanged(name, x, beam_y, drop=1.2):
    """A figure hung by the head on a rope from a beam, dangling at a rider's height: it lets go
    when something strikes it."""
    head = 1.88  # the stickman's head above its root
    crown = 0.3  # the top of its head above the head's centre: where the rope is tied
    root_y = beam_y - drop - head
    return {"template": "@templates/figures/stickman", "name": name, "position": [r3(x), r3(root_y)],
            "fields": {":Enemy": {"hang": True, "noStatic": True}},
            "children": [
                # The hook is the figure's, so it is on layer 12: letting the figure go limp leaves it
                # where it hangs. It is fixed to the world (static): a figure hanging still can then
                # go to sleep with the other still bodies until something strikes it. The rope is tied
                # to the top of the head and is as long as it is drawn (the joint's own anchor on the
                # head would be the hook itself, a rope of no length that yanks the head into the beam).
                {"name": "Hook", "layer": 12, "position": [0, r3(head + drop)], "components": [
                    {"type": "RigidBody", "bodyType": "static"},
                    {"type": "DistanceJoint", "connectedBody": f"#Props/{name}/Head:RigidBody",
                     "autoConfigureConnectedAnchor": False, "connectedAnchor": [0, crown]}]},
                sprite_obj("Rope", "box", (0, head + crown + (drop - crown) / 2), (0.08, drop - crown), color="#6e5430",
                           order=-1)]}


def pyramid(props, prefix, x, ground_y):
    rows = [[x - 1.4, x, x + 1.4], [x - 0.7, x + 0.7], [x]]
    names = []
    for r, xs in enumerate(rows):
        row = []
        for i, px in enumerate(xs):
            n = f"{prefix}{r}{i}"
            fig = worker(n, px, ground_y + 3.6 * r, reach=1.0 if r == 0 else 0.4)
            if r > 0:
                fig.setdefault("components", []).append(
                    {"type": "PyramideStick", "_pForse": [f"#Props/{m}:Enemy" for m in names[r - 1]]})
            props.append(fig)
            row.append(n)
        names.append(row)


def finale():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(150).ease(166, G0 + 2).flat(250).kicker(262, G0 + 6, n=6)
    lip = s.x
    pit = G0 - 12
    s.to(lip + 0.3, pit).flat(lip + 10).ease(lip + 30, G0 + 2, n=10).landing(lip + 50, G0)
    s.flat(420)
    ramp_x = s.x
    s.flat(ramp_x + 12)
    gap = s.x
    s.to(gap + 0.3, G0 - 40).to(gap + 24, G0 - 40).to(gap + 24.3, G0 - 6).landing(gap + 60, G0 - 9, n=10)
    s.flat(640).to(640, G0 + 30).to(650, G0 + 30)
    ground = terrain(s, G0 - 60, palette=PALETTES["finale"])
    h = s.height
    props = []
    # The street: lamps, a diner's table and chairs, and crates to set off with "Boom".
    for i, x in enumerate([20, 48, 136]):
        props.append(lantern_at(f"Lamp{i}", x, h(x)))
    props.append(furniture_at("chair", "Chair", 60, h(60)))
    props.append(worker("Diner", 64, h(64)))
    # Crates on the balconies high over the road, and the men who keep them: "Boom" sets them off.
    for k, bx in enumerate([82, 104]):
        ledge = h(bx) + 12
        props.append(block(f"Balcony{k}", bx, ledge - 0.3, 6, 0.6, color="#7a5a58"))
        for i in range(3):
            props.append(tnt(f"Pickup{k}{i}", bx - 2 + i * 1.3, ledge, pickup=True))
        props.append(worker(f"Watcher{k}", bx + 2.2, ledge, reach=0.4))
    # The gallows: men hanging from a beam at a rider's height (their feet at the height of the car's
    # bonnet, so a vehicle driving through strikes them).
    beam = h(115) + 6.2
    props.append(block("Gallows", 117, beam + 0.3, 12, 0.6, color="#6b4a32"))
    for i, x in enumerate([113, 117, 121]):
        props.append(hanged(f"Hanged{i}", x, beam))
    # Runners coming out of the alley, up the rise: nearer, they met the hanged men the car had
    # struck at the rise's foot, and the car stalled on the heap for the rest of the run.
    for i, x in enumerate([170, 180]):
        props.append(runner(f"Runner{i}", x, h(x), speed=3))
        props.append(reveal(f"RunnerCue{i}", 128, h(128) + 3, 1, 8, f"#Props/Runner{i}"))
    # The burner hall: torches lit as the vehicle comes, oil on the floor and men in it.
    for i, x in enumerate([184, 196]):
        props.append(torch_at(f"Torch{i}", x, h(x)))
    props.append(trigger("HallLights", 172, h(172) + 3, 1, 8, [(f"#Props/Torch{i}:Torch", "Activate") for i in range(2)]))
    props.append(oil("Oil", 190, h(190), width=6))
    props.append(worker("Stoker", 191, h(191), reach=2))
    # Presses.
    xs = [214, 234]
    # Stopped short of the kicker: beyond it the vehicle flies high over the grinder pit.
    props += waiting_presses([(f"Press{i}", x) for i, x in enumerate(xs)], h(xs[0]), gap=3.6, after=18)
    for i, x in enumerate(xs):
        props.append(worker(f"Presser{i}", x + 0.5, h(x), reach=1.2))
    # The jump over the grinder pit, a man on the plank over it.
    props.append(inst("grinder", lip + 5, pit + 3.5, "Grinder"))
    props.append(mount("PitPlank", lip + 5, h(lip) - 1.4, 4.6, 0.3, "boxOutlined", mass=1.2, color="#8c6a44", floor=True))
    props.append(worker("Feeder", lip + 5.5, h(lip) - 1.25, reach=2))
    # Blades and swinging logs; a trolley with a billboard overhead.
    for i, x in enumerate([lip + 62, lip + 76]):
        saw_on_arm(props, f"Blade{i}", x, h(x), speed=540)
    for k, x in enumerate([lip + 92, lip + 104]):
        top = h(x) + 9.0  # the log clears the car's roof and meets its rider
        props.append(block(f"Beam{k}", x, top + 0.3, 4, 0.6, color="#6f6962"))
        props += hanging_log(f"Log{k}", x, top)
    props.append(inst("mover", lip + 70, h(lip + 70) + 17, "AdTrolley"))
    props.append(nitro(ramp_x - 22, h(ramp_x - 22)))
    # The ramp that rears up, a signal gantry that tears loose, and the leap to the last street.
    props.append(switching_ramp("Ramp", ramp_x, h(ramp_x)))
    props.append(mount("Signal", ramp_x - 8, h(ramp_x) + 7.6, 4, 0.8, "barrierArm", mass=0.8))
    # The last street: a human pyramid before the line, and a crate store beside it.
    pyramid(props, "Acrobat", gap + 70, h(gap + 70))
    for i, x in enumerate([gap + 78, gap + 79.3]):
        props.append(tnt(f"Store{i}", x, h(x)))
    for i, x in enumerate([gap + 84, gap + 87]):
        props.append(worker(f"Bystander{i}", x, h(x), reach=1.5))
    props.append(finish(gap + 92, h(gap + 92)))
    share_push(props, "Pickup0", "Pickup1", "Store")
    towers = []
    for i, (x, w, t) in enumerate([(10, 14, 26), (70, 12, 20), (140, 16, 30), (220, 12, 24), (300, 18, 32), (380, 12, 22),
                                   (460, 16, 28), (540, 12, 24), (620, 14, 30)]):
        y0 = h(x) - 1
        towers.append(mesh(f"Tower{i}", [(x - w / 2, y0), (x + w / 2, y0), (x + w / 2, y0 + t), (x - w / 2, y0 + t)],
                           "#7a5a58" if i % 2 else "#6e4e4c", -20, outline="#4a3230", ow=0.25))
        for j in range(int(t // 4)):
            towers.append(sprite_obj(f"Win{i}_{j}", "box", (x, y0 + 3 + j * 4), (w * 0.7, 1.2),
                                     color="#f2c880" if (i + j) % 3 else "#a08888", order=-19))
    back = backdrop(-60, 660, 81, far="#b88880", near="#9a6a60",
                    clouds=[(30, G0 + 27, 1.2), (200, G0 + 24, 1.3), (380, G0 + 28, 1.1), (560, G0 + 25, 1.2)],
                    extra=towers, sun=(40, 20), sun_color="#ffb870")
    return {"name": "Finale", "children": [back, ground, {"name": "Props", "children": props}]}


def log_rope_link():
    """A link of the logs' ropes: the shared rope link (0.15 kg) under a 2.5 kg log made the pair
    jig without end (Box2D's joints give way between bodies of very different masses); a heavier,
    damped link holds it still and lets the rope and log sleep together."""
    return {"name": "RopeLink", "layer": 14, "components": [
        {"type": "RigidBody", "mass": 1.0, "linearDamping": 0.8, "angularDamping": 1.0, "groupSleep": True},
        {"type": "CapsuleCollider", "size": [0.16, 0.9]},
        {"type": "HingeJoint", "anchor": [0, 0.5]},
        {"type": "Sprite", "sprite": "ropeLink", "sortingOrder": 0}]}


# ---------------------------------------------------------------- drawings
def shp(t, fill, **k):
    s = {"type": t, "fill": fill}
    for key, v in k.items():
        s[key] = [round(x, 3) for x in v] if isinstance(v, tuple) else v
    return s


def sprites():
    s = {}
    s["barrierArm"] = {"outline": INK, "outlineWidth": 0.04, "shapes": [shp("box", "#f4f1ea", size=(1, 1))] + [
        shp("box", "#c8402f", center=(-0.45 + i * 0.2, 0), size=(0.1, 1), outline=None) for i in range(5)]}
    s["targetBoard"] = {"outline": INK, "outlineWidth": 0.05, "shapes": [
        shp("circle", "#f4f1ea", radius=0.5), shp("circle", "#c8402f", radius=0.36, outline=None),
        shp("circle", "#f4f1ea", radius=0.22, outline=None), shp("circle", "#c8402f", radius=0.09, outline=None)]}
    s["sandbags"] = {"outline": INK, "outlineWidth": 0.04, "shapes": [
        shp("roundedBox", "#b3a36e", center=(-0.33 + i * 0.33, -0.22), size=(0.34, 0.5), radius=0.12) for i in range(3)] + [
        shp("roundedBox", "#a39360", center=(-0.17 + i * 0.34, 0.24), size=(0.34, 0.5), radius=0.12) for i in range(2)]}
    s["radarDish"] = {"outline": INK, "outlineWidth": 0.04, "shapes": [
        shp("polygon", "#cfcac2", points=[[-0.5, 0.5], [0.5, 0.5], [0.3, -0.1], [0, -0.3], [-0.3, -0.1]]),
        shp("box", "#8d8a84", center=(0, -0.4), size=(0.1, 0.2))]}
    s["flag"] = {"outline": INK, "outlineWidth": 0.03, "shapes": [
        shp("polygon", "#c8402f", points=[[-0.5, 0.5], [0.5, 0.35], [0.42, -0.1], [0.5, -0.45], [-0.5, -0.5]]),
        shp("circle", "#f5c451", center=(-0.1, 0), radius=0.16, outline=None)]}
    s["armyTruck"] = {"outline": INK, "outlineWidth": 0.03, "shapes": [
        shp("box", "#5f6a40", center=(-0.12, 0.05), size=(0.7, 0.6)), shp("box", "#6f7a4c", center=(0.33, -0.05), size=(0.3, 0.4)),
        shp("box", "#a8d8ea99", center=(0.36, 0.05), size=(0.16, 0.14), outline=None),
        shp("circle", "#2f2b28", center=(-0.3, -0.32), radius=0.15), shp("circle", "#2f2b28", center=(0.3, -0.32), radius=0.15)]}
    s["plankRope"] = {"outline": INK, "outlineWidth": 0.03, "shapes": [
        shp("box", "#a0703f", center=(0, -0.15), size=(0.96, 0.6)), shp("box", "#6e5430", center=(0, 0.35), size=(1, 0.1), outline=None)]}
    s["ferryRaft"] = {"outline": INK, "outlineWidth": 0.02, "shapes": [
        shp("box", "#8c6a44", size=(1, 1))] + [shp("box", "#6e5034", center=(-0.48 + i * 0.04, 0), size=(0.006, 1), outline=None) for i in range(25)]}
    s["gondola"] = {"outline": INK, "outlineWidth": 0.04, "shapes": [
        shp("box", "#3b3733", center=(0, 0.42), size=(0.06, 0.2)),
        shp("roundedBox", "#c8402f", center=(0, -0.05), size=(0.9, 0.62), radius=0.12),
        shp("box", "#a8d8ea99", center=(0, 0.02), size=(0.7, 0.22), outline=None)]}
    s["cactus"] = {"outline": INK, "outlineWidth": 0.04, "shapes": [
        shp("capsule", "#5a8a4a", size=(0.24, 1)), shp("capsule", "#5a8a4a", center=(-0.22, 0.08), size=(0.14, 0.4)),
        shp("capsule", "#5a8a4a", center=(0.22, 0.16), size=(0.14, 0.44))]}
    return s


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    write(OUT + 'military_base.json', military_base())
    write(OUT + 'canyon.json', canyon())
    write(OUT + 'gauntlet.json', gauntlet())
    write(OUT + 'finale.json', finale())
    write(os.path.join(DATA, 'sprites', 'levels_late.json'), sprites())
    write(os.path.join(DATA, 'templates', 'props', 'log_rope_link.json'), log_rope_link())
    print("written")

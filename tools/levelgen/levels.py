import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
from palettes import PALETTES
# Shared with the late levels: a log hung from the end of its rope (damped, sleeps once still) and
# presses that wait asleep until the vehicle comes.
from levels_late import hanging_log as rope_log, pyramid, waiting_presses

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

# Level 0, Proving Ground, is written by proving_ground.py.

# ---------------------------------------------------------------- 1: Quarry
def quarry():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(30).bumps(100, 1.2, 2)
    s.flat(110).ease(200, G0 + 12, n=16).flat(262)
    edge = s.x
    s.to(edge + 0.3, G0 + 4).landing(edge + 60, G0 - 10, n=14)
    s.flat(380).ease(410, G0 - 14, n=10).flat(440)
    s.bumps(480, 0.6, 6).flat(560).to(560, G0 + 25).to(570, G0 + 25)
    ground = terrain(s, G0 - 60, palette=PALETTES["quarry"])
    h = s.height
    props = []
    # In a dip between the bumps and on the flat after them: on a bump's flank (75) or on the kink
    # where the bumps end (101) a boulder crept downhill at a hundredth of a unit a second, too fast
    # to sleep, for the whole run.
    props.append(boulder("Rock0", 66, h(66), 0.7, 1.5))
    props.append(boulder("Rock1", 105, h(105), 0.9, 2))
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
    ground = terrain(s, G0 - 50, palette=PALETTES["sawmill"])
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
        props += rope_log(f"Log{k}", x, top, links=4)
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

# ---------------------------------------------------------------- 3: Foundry
def foundry():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(160).ease(175, G0 + 1.5).flat(270).ease(300, G0 - 6, n=10).flat(470)
    s.to(470, G0 + 30).to(480, G0 + 30)
    ground = terrain(s, G0 - 50, palette=PALETTES["foundry"])
    h = s.height
    props = []
    # The burner hall: a gallery over the road with three torches, lit as the vehicle comes in, the
    # crates of blasting powder stacked by them and the men who stack them. The powder goes up once
    # the vehicle is through, and the men with it, into the hall's roof.
    deck = h(95) + 5.6
    props.append(block("HallRoof", 95, deck + 8.0, 56, 1.2, color="#5a4d45"))
    props.append(block("Gallery", 92, deck - 0.3, 46, 0.6, color="#6b5a50"))
    for i, x in enumerate([74, 92, 110]):
        props.append(torch_at(f"Torch{i}", x, deck - 0.6))
    props.append(trigger("HallLights", 52, h(52) + 3, 1, 8,
                         [(f"#Props/Torch{i}:Torch", "Activate") for i in range(3)]))
    for i, x in enumerate([80, 84, 98, 102]):
        props.append(tnt(f"Tnt{i}", x, deck))
    props.append(tnt("Tnt4", 82, deck, stack=1))
    for i, x in enumerate([78, 88, 96, 106]):
        props.append(worker(f"Stoker{i}", x, deck, reach=0.6))
    props.append(trigger("HallFuse", 124, h(124) + 3, 1, 8, [("#Props/Tnt0:ItemsTnt", "Boom")]))
    # The casting floor: oil on the floor, and the men in it catch fire when they are knocked down.
    for i, x in enumerate([132, 146]):
        props.append(oil(f"Oil{i}", x, h(x), width=5))
        props.append(worker(f"Caster{i}", x + 1, h(x), reach=2))
    props.append(breakable("Box0", 155, h(155)))
    props.append(breakable("Box1", 156.4, h(156)))
    # The press line: three presses over the road, a man under each of the last two. They start
    # pounding as the vehicle comes down the hall (from the first frame they crushed their men long
    # before anyone came and pounded the heap all run).
    props += waiting_presses([(f"Press{i}", x) for i, x in enumerate([190, 214, 238])], h(190), gap=3.6)
    props.append(worker("Presser0", 202, h(202), reach=1.5))
    props.append(worker("Presser1", 226, h(226), reach=1.5))
    # Down the ramp to the furnace: its hood, a torch that is always lit on the hearth above the road,
    # crates stacked by it and its stokers; they go up as the vehicle drives out from under them.
    hearth = h(330) + 5.8
    props.append(block("FurnaceHood", 330, hearth + 8, 26, 1.2, color="#5a4d45"))
    props.append(block("Hearth", 330, hearth - 0.3, 22, 0.6, color="#6b5a50"))
    props.append(torch_at("FurnaceTorch", 338, hearth - 0.6, self_active=True))
    for i, x in enumerate([324, 328, 332]):
        props.append(tnt(f"FurnaceTnt{i}", x, hearth))
    for i, x in enumerate([326, 330]):
        props.append(worker(f"FurnaceMan{i}", x, hearth, reach=0.6))
    props.append(trigger("FurnaceFuse", 350, h(350) + 3, 1, 8, [("#Props/FurnaceTnt0:ItemsTnt", "Boom")]))
    props.append(nitro(372, h(372)))
    for i, x in enumerate([380, 395]):
        props.append(lantern_at(f"Lamp{i}", x, h(x)))
    props.append(worker("Foreman", 405, h(405)))
    props.append(finish(430, h(430)))
    stacks = []
    for i, x in enumerate([20, 140, 260, 360, 450]):
        # far off, behind the near hills: they read as the works' skyline, not as something on the road
        stacks.append(sprite_obj(f"Chimney{i}", "box", (x, h(x) + 12), (2.2, 30), color="#8d817b", order=-28))
        stacks.append(sprite_obj(f"ChimneyTop{i}", "box", (x, h(x) + 27.5), (2.8, 1), color="#7d716b", order=-28))
    sheds = [mesh(f"Hall{i}", [(x - 14, h(x) - 1), (x + 14, h(x) - 1), (x + 14, h(x) + 10), (x - 14, h(x) + 10)],
                  "#6e5d52", -22, outline="#3d322c", ow=0.3) for i, x in enumerate([95, 214, 330])]
    back = backdrop(-60, 500, 31, far="#9a8f8a", near="#7a6c64",
                    clouds=[(10, G0 + 26, 1.2), (150, G0 + 24, 1.4), (300, G0 + 27, 1.1), (420, G0 + 25, 1)],
                    extra=stacks + sheds, sun=(60, 26))
    return {"name": "Foundry", "children": [back, ground, {"name": "Props", "children": props}]}

# ---------------------------------------------------------------- 4: Downtown
def downtown():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    s.flat(150).ease(170, G0 + 2.5).flat(240).ease(262, G0).flat(470)
    s.to(470, G0 + 30).to(480, G0 + 30)
    ground = terrain(s, G0 - 50, palette=PALETTES["downtown"])
    h = s.height
    props = []
    for i, x in enumerate([25, 60, 205, 300, 360]):
        props.append(lantern_at(f"Lamp{i}", x, h(x)))
    # A pavement cafe: a table and chairs that tear loose, and a customer.
    props.append(furniture_at("chair", "CafeChair0", 78, h(78)))
    props.append(furniture_at("chair", "CafeChair1", 84, h(84)))
    props.append(worker("Customer", 90, h(90), reach=2.5))
    # A human pyramid, three, two and one: knock one and the men it holds up come down with it.
    pyramid(props, "Acrobat", 118.2, h(120))
    # Round the corner, a crowd that steps out as the vehicle comes: two men shown where they stand,
    # and one put down fresh at a random tilt.
    for i, x in enumerate([196, 212]):
        props.append(worker(f"Crowd{i}", x, h(x)))
        props.append(reveal(f"CrowdCue{i}", 176, h(176) + 3, 1, 8, f"#Props/Crowd{i}"))
    props.append(worker("Stranger", 222, h(222) + 0.3))
    props.append({"name": "StrangerCue", "position": [180, r3(h(180) + 3)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1, 8]},
        {"type": "TriggerAddEnemy", "_target": "#Props/Stranger", "_is_instantiate": True,
         "_enemy": "@templates/figures/stickman"}]})
    # The avenue: men running at the vehicle once it is on it.
    for i, x in enumerate([300, 312, 322]):
        props.append(runner(f"Runner{i}", x, h(x), speed=3))
        props.append(reveal(f"RunnerCue{i}", 262, h(262) + 3, 1, 8, f"#Props/Runner{i}"))
    props.append(nitro(350, h(350)))
    for i, x in enumerate([380, 381.4, 380.7]):
        props.append(breakable(f"Box{i}", x, h(x), stack=1 if i == 2 else 0))
    props.append(worker("Doorman", 405, h(405)))
    props.append(inst("mover", 240, h(240) + 17, "AdTrolley"))
    props.append(finish(430, h(430)))
    towers = []
    for i, (x, w, t) in enumerate([(10, 14, 26), (45, 10, 18), (95, 16, 30), (150, 12, 22), (200, 18, 34),
                                   (260, 12, 20), (310, 16, 28), (370, 10, 24), (420, 14, 30), (465, 12, 18)]):
        y0 = h(x) - 1
        towers.append(mesh(f"Tower{i}", [(x - w / 2, y0), (x + w / 2, y0), (x + w / 2, y0 + t), (x - w / 2, y0 + t)],
                           "#7d8794" if i % 2 else "#6f7986", -20, outline="#4b535c", ow=0.25))
        for j in range(int(t // 4)):
            towers.append(sprite_obj(f"Win{i}_{j}", "box", (x, y0 + 3 + j * 4), (w * 0.7, 1.2), color="#f2e3a6" if (i + j) % 3 else "#aeb8c4", order=-19))
    back = backdrop(-60, 500, 41, far="#a6b3c2", near="#8e9aa8",
                    clouds=[(0, G0 + 28, 1.1), (130, G0 + 25, 1.3), (260, G0 + 29, 1), (400, G0 + 26, 1.2)],
                    extra=towers, sun=(30, 27))
    return {"name": "Downtown", "children": [back, ground, {"name": "Props", "children": props}]}


import os
os.makedirs(OUT, exist_ok=True)
write(OUT + 'quarry.json', quarry())
write(OUT + 'sawmill.json', sawmill())
write(OUT + 'foundry.json', foundry())
write(OUT + 'downtown.json', downtown())
print("written")

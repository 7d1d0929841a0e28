"""Writes level 0, Proving Ground (data/templates/levels/proving_ground.json), and the road signs
only it uses (data/sprites/proving_ground.json). Run it after changing the layout:
python3 tools/levelgen/proving_ground.py (an optional argument shifts the ground height, as for
levels.py).

The first level teaches by doing: holding gas carries any vehicle through it, over two gentle
humps, the one big jump, a table-top and rollers, and a nitro pad into a last kicker, a gantry of
swinging flaps and a pile of boxes before the finish line. Signs say what comes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *  # noqa: F401,F403
from palettes import INK, PALETTES

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', '..', 'data')
G0 = float(sys.argv[1]) if len(sys.argv) > 1 else -1.0


def backdrop(x0, x1, seed, clouds, extra):
    kids = [sprite_obj("Sun", "circle", (40, 24), (7, 7), color="#fbe7a1", order=-45)]
    for i, (cx, cy, s) in enumerate(clouds):
        kids.append(cloud(f"Cloud{i}", cx, cy, s))
    kids.append(hills("FarHills", x0, x1, G0 - 2, 16, 90, "#a9c8c0", -30, seed=seed))
    kids.append(hills("NearHills", x0, x1, G0 - 3, 8, 45, "#8dbb7c", -25, seed=seed + 7))
    kids += extra
    return {"name": "Backdrop", "children": kids}


def sign(name, x, ground_y, look, tilt=0):
    """A road sign beside the track: a post and a board with a picture (`look`, a sprite below)."""
    o = {"name": name, "position": [r3(x), r3(ground_y)]}
    if tilt:
        o["rotation"] = tilt
    o["children"] = [
        sprite_obj("Post", "boxOutlined", (0, 1.3), (0.22, 2.6), color="#7a5236", order=-6),
        sprite_obj("Board", look, (0, 3.0), (2.2, 2.2), order=-6)]
    return o


def proving_ground():
    s = Surface(-40, G0 + 30).to(-30, G0 + 30).to(-30, G0)
    # Two gentle humps to learn the gas on; taken fast they are the first hops.
    s.flat(45).ease(65, G0 + 3).flat(75).ease(95, G0)
    s.flat(122).ease(140, G0 + 2.2, n=8).flat(146).ease(162, G0, n=8)
    # The run-up, the ramp, and the long landing slope below its lip.
    s.flat(190).ramp(8, 10, 13)
    lip = s.x
    s.to(lip + 0.3, G0 - 6).flat(lip + 5).ease(lip + 13, G0 - 1.5, n=6).ease(lip + 55, G0 - 7, n=10)
    # A table-top to hop off, rollers that shake the rider, and down to the last stretch.
    s.flat(282).ease(294, G0 - 5, n=6).flat(300).ease(314, G0 - 7, n=6)
    s.flat(326).bumps(350, 0.5, 3).flat(356).ease(378, G0 - 9.5, n=10).flat(408)
    # The finale: a kicker into a pile of boxes just before the line. Whatever the vehicle hits
    # breaks it up and lets its rider go, so the crash comes last: the rider sails on over the
    # pile and the line while the wreck rolls in after it, both in the picture.
    s.kicker(420, G0 - 8.2, n=6).to(421.5, G0 - 8.2).ease(430, G0 - 9.5, n=6).flat(500)
    s.to(500, G0 + 30).to(510, G0 + 30)
    ground = terrain(s, G0 - 40, palette=PALETTES["proving_ground"])
    h = s.height
    props = []
    # The nitro pad on the last flat sends the vehicle into the kicker at full pelt.
    props.append(nitro(392, h(392)))
    # The pile: boxes that burst at the vehicle's touch, in a pyramid, with light crates that fly.
    bx = 437
    for row, n in enumerate([4, 3, 2, 1]):
        for i in range(n):
            x = bx + (i - (n - 1) / 2) * 1.3
            if (row, i) in ((0, 0), (1, 2)):
                props.append(crate(f"Crate{row}{i}", x, h(bx) + row * 1.3, 1.25, 0.3))
            else:
                props.append(breakable(f"Box{row}{i}", x, h(bx), stack=row))
    # Over the pile, a gantry with heavy flaps hanging on hinges at the height of a rider in the air
    # off the kicker: they swing away and the rider gets swept, hard, just before the line. The
    # hinges sit 0.2 below the beam, so a flap at rest or swinging never presses into it (a flap
    # jammed against the beam could never come to rest and sleep).
    gx = 433
    top = h(gx) + 8.3
    props.append(block("GantryTop", gx, top, 4, 0.5, color="#8d8a84"))
    props.append(sprite_obj("GantryPostBack", "boxOutlined", (gx - 1.8, (top + h(gx)) / 2), (0.35, top - h(gx)),
                            color="#8d8a84", order=-6))
    for i in range(3):
        props.append({"name": f"Flap{i}", "position": [r3(gx - 0.9 + i * 0.9), r3(top - 1.9)], "components": [
            {"type": "RigidBody", "mass": 1.5, "angularDamping": 0.8},
            {"type": "BoxCollider", "size": [0.25, 3], "sharedMaterial": "Wood"},
            {"type": "HingeJoint", "anchor": [0, 1.45]}],
            "children": [sprite_obj("Look", "boxOutlined", (0, 0), (0.25, 3), color="#c8402f", order=1)]})
    props.append(finish(452, h(452)))
    trees = [tree(f"Tree{i}", x, h(x) - 0.2, 5 + (i % 3))
             for i, x in enumerate([-12, 20, 58, 112, 152, 232, 300, 345, 395, 470, 495])]
    signs = [sign("SignGo", 12, h(12), "signGo"), sign("SignNitro", 384, h(384), "signNitro"),
             sign("SignJump", 184, h(184), "signJump"), sign("SignBoxes", 405, h(405), "signBoxes"),
             sign("SignFinish", 446, h(446), "signFinish")]
    back = backdrop(-60, 530, 3, [(10, G0 + 22, 1), (80, G0 + 26, 1.3), (170, G0 + 21, 0.9), (260, G0 + 25, 1.2),
                                  (350, G0 + 23, 1), (440, G0 + 24, 1.1)], trees + signs)
    return {"name": "Proving Ground", "children": [back, ground, {"name": "Props", "children": props}]}


# ---------------------------------------------------------------- the signs' pictures
def shp(kind, fill, outline=True, **k):
    d = {"type": kind, "fill": fill}
    d.update({key: list(v) if isinstance(v, tuple) else v for key, v in k.items()})
    if not outline:
        d["outline"] = None
    return d


def board(*picture):
    """A yellow board with a dark rim, one unit square, and a picture on it."""
    return {"outline": INK, "outlineWidth": 0.05, "shapes": [
        shp("roundedBox", "#f5c451", size=(1, 1), radius=0.12),
        shp("roundedBox", "#f5c451", size=(0.86, 0.86), radius=0.08, outline=False)] + list(picture)}


def sprites():
    return {
        # Go right: a fat arrow.
        "signGo": board(shp("polygon", INK, outline=False, points=[(-0.32, -0.1), (0.02, -0.1), (0.02, -0.26), (0.34, 0),
                                                                    (0.02, 0.26), (0.02, 0.1), (-0.32, 0.1)])),
        # Boxes ahead: a crate with its cross.
        "signBoxes": board(shp("box", "#c58a4a", size=(0.5, 0.5), center=(0, -0.02)),
                           shp("box", INK, outline=False, size=(0.06, 0.62), rotation=45, center=(0, -0.02)),
                           shp("box", INK, outline=False, size=(0.06, 0.62), rotation=-45, center=(0, -0.02))),
        # Nitro: a flame.
        "signNitro": board(shp("polygon", "#e8603a", outline=False, points=[(-0.2, -0.3), (0.2, -0.3), (0.26, -0.05), (0.12, 0.12),
                                                                           (0.1, 0.34), (-0.04, 0.14), (-0.12, 0.26), (-0.26, -0.04)]),
                           shp("polygon", "#fff0a0", outline=False, points=[(-0.1, -0.26), (0.1, -0.26), (0.12, -0.08), (0.02, 0.06),
                                                                           (-0.08, -0.06)])),
        # A jump: a ramp and the arc of a flight over it.
        "signJump": board(shp("polygon", INK, outline=False, points=[(-0.36, -0.3), (0.0, -0.3), (0.0, -0.04)]),
                          shp("circle", INK, outline=False, radius=0.05, center=(0.05, 0.14)),
                          shp("circle", INK, outline=False, radius=0.05, center=(0.18, 0.22)),
                          shp("circle", INK, outline=False, radius=0.05, center=(0.31, 0.18))),
        # The finish: a chequered flag.
        "signFinish": board(shp("box", INK, outline=False, size=(0.05, 0.62), center=(-0.24, -0.04)),
                            shp("box", "#f4f1ea", size=(0.44, 0.3), center=(0.0, 0.12)),
                            shp("box", INK, outline=False, size=(0.11, 0.15), center=(-0.165, 0.195)),
                            shp("box", INK, outline=False, size=(0.11, 0.15), center=(0.055, 0.195)),
                            shp("box", INK, outline=False, size=(0.11, 0.15), center=(-0.055, 0.045)),
                            shp("box", INK, outline=False, size=(0.11, 0.15), center=(0.165, 0.045))),
    }


if __name__ == '__main__':
    write(os.path.join(DATA, 'templates', 'levels', 'proving_ground.json'), proving_ground())
    write(os.path.join(DATA, 'sprites', 'proving_ground.json'), sprites())
    print("written")

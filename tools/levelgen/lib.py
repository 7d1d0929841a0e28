import os
import math, json, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dump

def r3(v): return round(v, 3)

class Surface:
    """The ground's top edge, left to right."""
    def __init__(self, x, y):
        self.pts = [(x, y)]
    @property
    def x(self): return self.pts[-1][0]
    @property
    def y(self): return self.pts[-1][1]
    def to(self, x, y):
        self.pts.append((x, y)); return self
    def flat(self, x):
        return self.to(x, self.y)
    def ease(self, x, y, n=8):
        """S-shaped blend (smoothstep) to (x, y)."""
        x0, y0 = self.pts[-1]
        for i in range(1, n + 1):
            t = i / n
            s = t * t * (3 - 2 * t)
            self.pts.append((x0 + (x - x0) * t, y0 + (y - y0) * s))
        return self
    def kicker(self, x, y, n=8, p=2.0):
        """Concave launch ramp: flat at its foot, steepest at its lip."""
        x0, y0 = self.pts[-1]
        for i in range(1, n + 1):
            t = i / n
            self.pts.append((x0 + (x - x0) * t, y0 + (y - y0) * t ** p))
        return self
    def ramp(self, curve, straight, deg, n=6):
        """A launch ramp: a parabola from flat to `deg`, then straight at that angle (no curl at the lip)."""
        x0, y0 = self.pts[-1]
        k = math.tan(math.radians(deg))
        for i in range(1, n + 1):
            t = curve * i / n
            self.pts.append((x0 + t, y0 + k * t * t / (2 * curve)))
        x1, y1 = self.pts[-1]
        self.pts.append((x1 + straight, y1 + k * straight))
        return self
    def landing(self, x, y, n=8, p=2.0):
        """Convex run-out: steep at the top, flattening at its foot."""
        x0, y0 = self.pts[-1]
        for i in range(1, n + 1):
            t = i / n
            self.pts.append((x0 + (x - x0) * t, y0 + (y - y0) * (1 - (1 - t) ** p)))
        return self
    def bumps(self, x, amp, count, n=6):
        x0, y0 = self.pts[-1]
        steps = count * n
        for i in range(1, steps + 1):
            t = i / steps
            self.pts.append((x0 + (x - x0) * t, y0 + amp * (0.5 - 0.5 * math.cos(2 * math.pi * count * t))))
        return self
    def height(self, x):
        p = self.pts
        for i in range(len(p) - 1):
            (ax, ay), (bx, by) = p[i], p[i + 1]
            if ax <= x <= bx and bx > ax:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return p[-1][1]

def terrain(s, bottom, name="Ground", fill="#7a5a3c", edge="#5b9a3c", width=0.6, mat="Ground", palette=None):
    """`palette`: the look of the ground (tools/levelgen/palettes.py), in place of `fill`, `edge` and `width`."""
    pts = [[r3(x), r3(y)] for x, y in s.pts]
    pts.append([pts[-1][0], bottom])
    pts.append([pts[0][0], bottom])
    t2d = {"type": "Terrain2D"}
    if mat: t2d["_mat"] = mat
    look = dict(palette) if palette else {"fillColor": fill, "outlineColor": edge, "outlineWidth": width}
    return {"name": name, "components": [
        dict({"type": "Terrain", "outline": pts}, **look, sortingOrder=-2), t2d]}

def mesh(name, verts, color, order, pos=None, outline=None, ow=0):
    o = {"name": name}
    if pos: o["position"] = pos
    mr = {"type": "MeshRenderer", "color": color, "sortingOrder": order}
    if outline: mr["outlineColor"] = outline; mr["outlineWidth"] = ow
    o["components"] = [{"type": "MeshFilter", "vertices": [[r3(x), r3(y)] for x, y in verts]}, mr]
    return o

def sprite_obj(name, sprite, pos, scale=None, color=None, order=0, rot=None, tag=None, layer=None, extra=None, children=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    o["position"] = [r3(pos[0]), r3(pos[1])]
    if rot: o["rotation"] = r3(rot)
    if scale: o["scale"] = [r3(scale[0]), r3(scale[1])]
    comps = []
    if extra: comps += extra
    sp = {"type": "Sprite", "sprite": sprite, "sortingOrder": order}
    if color: sp["color"] = color
    comps.append(sp)
    o["components"] = comps
    if children: o["children"] = children
    return o

def crate(name, x, y, size=1.5, mass=2.0, sprite="crate", rot=None, color=None):
    return sprite_obj(name, sprite, (x, y + size / 2), (size, size), color=color, order=1, rot=rot,
                      extra=[{"type": "RigidBody", "mass": mass}, {"type": "BoxCollider", "sharedMaterial": "Wood"}])

def plank(name, x, y, w, h, mass, rot=None, color="#c99a5b"):
    return sprite_obj(name, "boxOutlined", (x, y), (w, h), color=color, order=1, rot=rot,
                      extra=[{"type": "RigidBody", "mass": mass}, {"type": "BoxCollider", "sharedMaterial": "Wood"}])

def block(name, x, y, w, h, rot=None, color="#8d8a84", sprite="boxOutlined"):
    """Static scenery: solid, harmless to the vehicle."""
    return sprite_obj(name, sprite, (x, y), (w, h), color=color, order=0, rot=rot, tag="Concrete", layer=11,
                      extra=[{"type": "BoxCollider"}])

# Round rocks get strong angular damping in place of rolling resistance: without it a rock settles in
# a dip only after rocking to and fro for a minute.
def boulder(name, x, y, r, mass, color="#9a948c"):
    # Damped both ways: nothing else stops a disc rolling, and a boulder pushed along rolled on at a
    # tenth of a unit a second for the rest of the run.
    return sprite_obj(name, "circleOutlined", (x, y + r), (2 * r, 2 * r), color=color, order=1,
                      extra=[{"type": "RigidBody", "mass": mass, "linearDamping": 1, "angularDamping": 2},
                             {"type": "CircleCollider"}])

def nitro(x, y, speed=None):
    o = {"template": "@templates/props/nitro_pad", "position": [r3(x), r3(y)]}
    if speed is not None:
        o["fields"] = {":Nitro": {"speed": speed}}
    return o

def finish(x, y, height=40):
    # Posts and a chequered banner, and the tall trigger between them.
    kids = [
        sprite_obj("PostBack", "boxOutlined", (-2.2, 4), (0.4, 8), color="#e9e4da", order=-3),
        sprite_obj("PostFront", "boxOutlined", (2.2, 4), (0.4, 8), color="#e9e4da", order=3),
    ]
    for i in range(8):
        for j in range(2):
            c = "#1d1a18" if (i + j) % 2 == 0 else "#f4f1ea"
            kids.append(sprite_obj(f"Check{i}{j}", "box", (-1.75 + i * 0.5, 7.25 + j * 0.5), (0.5, 0.5), color=c, order=-3))
    return {"name": "Finish", "tag": "Finish", "position": [r3(x), r3(y)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3, height], "offset": [0, height / 2]}],
            "children": kids}

def tree(name, x, y, h=6.0, order=-15, crown="#4f8a45", trunk="#6b4a32"):
    kids = [sprite_obj("Trunk", "box", (0, h * 0.35), (h * 0.12, h * 0.7), color=trunk, order=order)]
    for i, (dx, dy, r) in enumerate([(0, h * 0.8, h * 0.36), (-h * 0.22, h * 0.62, h * 0.26), (h * 0.22, h * 0.64, h * 0.28)]):
        kids.append(sprite_obj(f"Crown{i}", "circle", (dx, dy), (2 * r, 2 * r), color=crown, order=order))
    return {"name": name, "position": [r3(x), r3(y)], "children": kids}

def pine(name, x, y, h=7.0, order=-15, color="#3f6e48"):
    kids = [sprite_obj("Trunk", "box", (0, h * 0.12), (h * 0.1, h * 0.25), color="#5d4130", order=order)]
    for i in range(3):
        w = h * (0.62 - i * 0.15)
        kids.append(sprite_obj(f"Tier{i}", "triangle", (0, h * (0.35 + i * 0.22)), (w, h * 0.42), color=color, order=order))
    return {"name": name, "position": [r3(x), r3(y)], "children": kids}

def cloud(name, x, y, s=1.0):
    kids = []
    for i, (dx, dy, r) in enumerate([(0, 0, 2.2), (2.4, -0.4, 1.7), (-2.3, -0.5, 1.6), (1.0, 1.1, 1.5)]):
        kids.append(sprite_obj(f"Puff{i}", "circle", (dx * s, dy * s), (2 * r * s, 2 * r * s), color="#ffffffd8", order=-40))
    return {"name": name, "position": [r3(x), r3(y)], "children": kids}

def hills(name, x0, x1, base, amp, period, color, order, seed=1, pts_per=6):
    import random
    rnd = random.Random(seed)
    verts = [(x0, base - 40)]
    x = x0
    phase = rnd.random() * 6.28
    while x <= x1:
        y = base + amp * (0.55 + 0.3 * math.sin(x / period * 6.28 + phase) + 0.15 * math.sin(x / (period * 0.37) * 6.28 + 2 * phase))
        verts.append((x, y))
        x += period / pts_per
    verts.append((x1, base - 40))
    return mesh(name, verts, color, order)

def write(path, obj):
    with open(path, "w") as f:
        f.write(dump(obj) + "\n")

def worker(name, x, ground_y, reach=2.5):
    """A frozen figure standing on the ground. Its trigger, reaching ahead of it, knocks it loose
    just before a vehicle gets there, so it flies instead of standing like a post. The trigger stops short
    of the ground: touching what the figure stands on would knock it at once."""
    return {"template": "@templates/figures/stickman", "name": name, "position": [r3(x), r3(ground_y + 1.5)],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [reach, 3.4], "offset": [r3(-reach / 2), 0.45]}]}

# ---------------------------------------------------------------- hazards and props (templates in data/templates/props)
def inst(template, x, y, name=None, fields=None, rot=None, **kw):
    o = {"template": "@templates/props/" + template}
    if name: o["name"] = name
    o["position"] = [r3(x), r3(y)]
    if rot: o["rotation"] = r3(rot)
    if fields: o["fields"] = fields
    o.update(kw)
    return o

def tnt(name, x, ground_y, stack=0, pickup=False):
    """An explosive crate standing on the ground (or `stack` crates up)."""
    return inst("pickup_crate" if pickup else "explosive_crate", x, ground_y + 0.6 + 1.2 * stack, name)

def breakable(name, x, ground_y, stack=0, size=1.3):
    return inst("breakable_box", x, ground_y + size / 2 + size * stack, name)

def torch_at(name, x, ground_y, self_active=False):
    return inst("torch", x, ground_y, name, fields={":Torch": {"selfActive": self_active}} if self_active else None)

def oil(name, x, ground_y, width=4):
    return inst("oil_puddle", x, ground_y + 0.02, name, fields={"Look": {"scale": [width, 1.2 * width / 4]},
                                                               ":BoxCollider": {"size": [width, 0.8]}})

def press_at(name, x, road_y, gap=3.0):
    """A press over the road; its ram stops `gap` above the road at the end of its stroke (the
    template's own is 3)."""
    from props import PRESS_BASE
    return inst("press", x, road_y + PRESS_BASE - 3.0 + gap, name)

def lantern_at(name, x, ground_y):
    return inst("lantern", x, ground_y, name)

def furniture_at(kind, name, x, ground_y):
    h = {"table": 0.55, "chair": 0.62, "cupboard": 1.1, "shelf": 0.65}[kind]
    return inst(kind, x, ground_y + h, name)

def trigger(name, x, y, w, h, actions, layer=9):
    """A trigger the vehicle drives through that calls operations by name (`actions`: [(target, method)])."""
    return {"name": name, "position": [r3(x), r3(y)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [w, h]},
        {"type": "LevelTrigger", "layer": layer, "onEnter": [{"target": t, "method": m} for t, m in actions]}]}

def runner(name, x, ground_y, speed=2.0):
    """A figure running left along the ground toward the vehicle, knocked by what it meets."""
    return {"template": "@templates/figures/stickman", "name": name, "position": [r3(x), r3(ground_y + 1.9)],
            "fields": {":Enemy": {"anim": True}},
            "components": [{"type": "RigidBody", "mass": 3, "freezeRotation": True},
                           {"type": "CapsuleCollider", "size": [0.7, 3.4], "offset": [0, -0.3]},
                           # its reach, ahead of it: it is knocked loose just before the vehicle gets there
                           {"type": "BoxCollider", "isTrigger": True, "size": [3, 3.6], "offset": [-1.5, 0]},
                           {"type": "Animator", "speed": 3, "amount": 0.04},
                           {"type": "Enemy_run", "speed": speed}]}

def reveal(name, x, y, w, h, target, on_start=False):
    """A trigger that keeps the figure at `target` ("#Props/Name") hidden until the vehicle enters it."""
    return {"name": name, "position": [r3(x), r3(y)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [w, h]},
        {"type": "TriggerAddEnemy", "_target": target, "_on_start_trigger": on_start}]}

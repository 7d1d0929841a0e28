"""Small helpers shared by the scene writers: JSON output in the repository's style."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")


def write_json(rel, value):
    path = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(value, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return path


def circle(r, c=(0, 0), fill="#ffffff", **kw):
    d = {"type": "circle", "radius": r, "center": list(c), "fill": fill}
    d.update(kw)
    return d


def ellipse(w, h, c=(0, 0), fill="#ffffff", **kw):
    d = {"type": "ellipse", "size": [w, h], "center": list(c), "fill": fill}
    d.update(kw)
    return d


def box(w, h, c=(0, 0), fill="#ffffff", rot=0, **kw):
    d = {"type": "box", "size": [w, h], "center": list(c), "fill": fill}
    if rot:
        d["rotation"] = rot
    d.update(kw)
    return d


def rbox(w, h, r, c=(0, 0), fill="#ffffff", rot=0, **kw):
    d = {"type": "roundedBox", "size": [w, h], "radius": r, "center": list(c), "fill": fill}
    if rot:
        d["rotation"] = rot
    d.update(kw)
    return d


def capsule(w, h, c=(0, 0), fill="#ffffff", rot=0, **kw):
    d = {"type": "capsule", "size": [w, h], "center": list(c), "fill": fill}
    if rot:
        d["rotation"] = rot
    d.update(kw)
    return d


def poly(points, fill="#ffffff", c=(0, 0), **kw):
    d = {"type": "polygon", "points": [list(p) for p in points], "fill": fill}
    if c != (0, 0):
        d["center"] = list(c)
    d.update(kw)
    return d


def sprite(shapes, outline="#2b2118", width=0.05):
    return {"outline": outline, "outlineWidth": width, "shapes": shapes}


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    for k in ("tag", "layer", "active", "position", "rotation", "scale"):
        if k in kw and kw[k] is not None:
            o[k] = kw[k]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def kept_objects(scene_file):
    """Top-level objects other work puts in a scene and this writer leaves as they are: instances of
    the services' templates (advertising, analytics, offers)."""
    path = os.path.join(DATA, scene_file)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    return [o for o in objects if str(o.get("template", "")).startswith("@templates/services/")]

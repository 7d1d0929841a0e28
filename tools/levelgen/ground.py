"""Writes the ground's sprites (data/sprites/ground.json): the stones, roots and grass tufts that a
Terrain scatters in and on its ground. Drawn in greys and white so that the terrain's palette tints
them (a sprite's colour multiplies its shapes' colours): white takes the palette colour itself."""
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dump
from palettes import INK

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'sprites', 'ground.json')
W = "#ffffff"

def sh(kind, outline=True, **k):
    d = {"type": kind}
    d.update(k)
    if not outline: d["outline"] = None
    return d

SPRITES = {
    # Stones: one unit wide, about 0.62 high; a lit side (white) and a shadow.
    "groundStone0": {"outline": INK, "outlineWidth": 0.07, "shapes": [
        sh("ellipse", size=[1, 0.62], fill="#d4d4d4"),
        sh("ellipse", False, size=[0.5, 0.12], center=[0.05, -0.19], fill="#b0b0b0"),
        sh("ellipse", False, size=[0.5, 0.2], center=[-0.12, 0.13], fill=W)]},
    "groundStone1": {"outline": INK, "outlineWidth": 0.07, "shapes": [
        sh("polygon", points=[[-0.5, -0.12], [-0.34, 0.24], [0.02, 0.31], [0.38, 0.2], [0.5, -0.08], [0.3, -0.31], [-0.22, -0.3]], fill="#cccccc"),
        sh("polygon", False, points=[[-0.34, 0.24], [0.02, 0.31], [0.22, 0.25], [-0.04, 0.12], [-0.3, 0.07]], fill=W),
        sh("polygon", False, points=[[0.5, -0.08], [0.3, -0.31], [0.04, -0.3], [0.26, -0.13]], fill="#a6a6a6")]},
    "groundStone2": {"outline": INK, "outlineWidth": 0.07, "shapes": [
        sh("ellipse", size=[0.62, 0.5], center=[-0.19, -0.03], fill="#d2d2d2"),
        sh("ellipse", size=[0.42, 0.34], center=[0.29, -0.1], fill="#c2c2c2"),
        sh("ellipse", False, size=[0.28, 0.1], center=[-0.25, 0.1], fill=W),
        sh("ellipse", False, size=[0.18, 0.07], center=[0.24, 0.0], fill=W)]},
    "groundStone3": {"outline": INK, "outlineWidth": 0.07, "shapes": [
        sh("roundedBox", size=[1, 0.62], radius=0.2, fill="#cfcfcf"),
        sh("roundedBox", False, size=[0.55, 0.14], radius=0.07, center=[-0.1, 0.16], fill=W),
        sh("box", False, size=[0.035, 0.24], center=[0.2, -0.1], rotation=22, fill="#7a7a7a")]},
    "groundStone4": {"outline": INK, "outlineWidth": 0.07, "shapes": [
        sh("polygon", points=[[-0.5, -0.31], [-0.32, 0.14], [0.06, 0.31], [0.5, 0.06], [0.4, -0.31]], fill="#c8c8c8"),
        sh("polygon", False, points=[[-0.32, 0.14], [0.06, 0.31], [0.3, 0.18], [-0.02, 0.06]], fill=W),
        sh("polygon", False, points=[[0.5, 0.06], [0.4, -0.31], [0.18, -0.31]], fill="#a2a2a2")]},
    # Roots hang from their origin down to about y = -1; no outline, so the branches run together.
    "groundRoot0": {"shapes": [
        sh("capsule", size=[0.16, 0.56], center=[0, -0.26], rotation=4, fill=W),
        sh("capsule", size=[0.11, 0.5], center=[0.04, -0.7], rotation=-10, fill=W),
        sh("capsule", size=[0.08, 0.4], center=[-0.14, -0.45], rotation=-40, fill=W),
        sh("capsule", size=[0.06, 0.28], center=[0.14, -0.62], rotation=35, fill=W)]},
    "groundRoot1": {"shapes": [
        sh("capsule", size=[0.14, 0.8], center=[0, -0.4], fill=W),
        sh("capsule", size=[0.09, 0.56], center=[-0.14, -0.27], rotation=-29, fill=W),
        sh("capsule", size=[0.08, 0.55], center=[0.12, -0.3], rotation=26, fill=W),
        sh("capsule", size=[0.05, 0.32], center=[-0.3, -0.56], rotation=10, fill=W),
        sh("capsule", size=[0.05, 0.28], center=[0.06, -0.86], rotation=-20, fill=W)]},
    "groundRoot2": {"shapes": [
        sh("capsule", size=[0.13, 0.42], center=[0, -0.2], fill=W),
        sh("capsule", size=[0.1, 0.4], center=[0.05, -0.56], rotation=16, fill=W),
        sh("capsule", size=[0.07, 0.32], center=[0.06, -0.86], rotation=-16, fill=W),
        sh("capsule", size=[0.05, 0.3], center=[-0.1, -0.5], rotation=-45, fill=W)]},
    # Grass on the surface: blades standing on y = 0, about 0.7 high.
    "groundTuft0": {"outline": INK, "outlineWidth": 0.05, "shapes": [
        sh("capsule", size=[0.1, 0.5], center=[-0.16, 0.2], rotation=22, fill="#dcdcdc"),
        sh("capsule", size=[0.1, 0.62], center=[0.14, 0.24], rotation=-18, fill="#dcdcdc"),
        sh("capsule", size=[0.11, 0.74], center=[-0.02, 0.3], rotation=4, fill=W)]},
    "groundTuft1": {"outline": INK, "outlineWidth": 0.05, "shapes": [
        sh("capsule", size=[0.09, 0.42], center=[-0.26, 0.16], rotation=30, fill="#dcdcdc"),
        sh("capsule", size=[0.1, 0.56], center=[0.26, 0.2], rotation=-26, fill="#dcdcdc"),
        sh("capsule", size=[0.1, 0.6], center=[-0.08, 0.24], rotation=10, fill=W),
        sh("capsule", size=[0.1, 0.5], center=[0.1, 0.2], rotation=-8, fill=W)]},
}

if __name__ == '__main__':
    with open(OUT, "w") as f:
        f.write(dump(SPRITES) + "\n")
    print("written")

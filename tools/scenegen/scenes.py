"""Writes data/scenes/menu.json, data/scenes/level.json and data/words.xml (and the art they use).
Run it after changing any of the scene writers: python3 tools/scenegen/scenes.py"""
import sys
from xml.sax.saxutils import quoteattr

import art  # noqa: F401  (writes the sprites)
import templates  # noqa: F401  (writes the templates)
from common import write_json, DATA
import menu_scene
import theatre_scene
import ui

write_json("scenes/menu.json", menu_scene.scene())
theatre_scene.theatre_words()
try:
    import level_scene
    write_json("scenes/level.json", level_scene.scene())
except ImportError:
    pass


def words_xml():
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/scenegen/scenes.py from the scenes' texts: edit them there. -->", "<Data>"]
    for key in sorted(ui.WORDS):
        en, ru = ui.WORDS[key]
        esc = lambda s: quoteattr(s).replace("\n", "&#10;")
        lines.append("  <Word>")
        lines.append("    <EN Key=%s Word=%s/>" % (quoteattr(key), esc(en)))
        lines.append("    <RU Key=%s Word=%s/>" % (quoteattr(key), esc(ru)))
        lines.append("  </Word>")
    lines.append("</Data>")
    with open(DATA + "/words.xml", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


words_xml()
print("scenes written, %d words" % len(ui.WORDS))

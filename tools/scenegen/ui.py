"""Interface building blocks for the scene writers: rectangles, labels with lookup keys, buttons that
click and give under the finger, dialogs that Escape closes. Every word goes through `word`, so
data/words.xml always has an English and a Russian entry for each key the scenes use."""
from common import obj, comp

WORDS = {}  # key -> (en, ru)

INK = "#2b2118"
CREAM = "#fff6dc"
GOLD = "#f5c451"
SHADOW = "#2b2118c0"


def word(key, en, ru):
    if key in WORDS and WORDS[key] != (en, ru):
        raise SystemExit("word %s given twice with different texts" % key)
    WORDS[key] = (en, ru)
    return key


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot if pivot is not None else anchor), position=list(pos), size=list(size))


def stretch():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])


def text(key, en, ru, size=28, color=CREAM, align="center", shadow=None, wrap=False):
    """A label's components: the text in English as the scene's own, and its lookup key."""
    label = comp("TextLabel", text=en, fontSize=size, color=color, alignment=align)
    if shadow:
        label["shadowColor"] = shadow
    if wrap:
        label["wrap"] = True
    return [label, comp("LocaleString", Key=word(key, en, ru))]


def label(name, key, en, ru, pos, box, anchor=(0.5, 0.5), pivot=None, **kw):
    return obj(name, [rect(pos, box, anchor, pivot), *text(key, en, ru, **kw)])


def plain(name, value, pos, size, anchor=(0.5, 0.5), pivot=None, fsize=28, color=CREAM, align="center", shadow=None,
          extra=()):
    """A label whose text the game writes (numbers, names)."""
    t = comp("TextLabel", text=value, fontSize=fsize, color=color, alignment=align)
    if shadow:
        t["shadowColor"] = shadow
    return obj(name, [rect(pos, size, anchor, pivot), t, *extra])


def icon(name, sprite, size, pos=(0, 0), anchor=(0.5, 0.5), color=None):
    im = comp("Image", sprite=sprite, preserveAspect=True, raycastTarget=False)
    if color:
        im["color"] = color
    return obj(name, [rect(pos, size, anchor), im])


def click(menu):
    return {"target": menu, "method": "PlayClickSound"}


def call(target, method, arg=None):
    a = {"target": target, "method": method}
    if arg is not None:
        a["arg"] = arg
    return a


def button(name, path, pos, size, actions, anchor=(0.5, 0.5), pivot=None, sprite="ui/button", color=None,
           children=(), extra=(), interactable=True):
    """A button that shrinks a little while pressed. `path` is the object's own path in the scene
    (for its pointer events)."""
    im = comp("Image", sprite=sprite)
    if color:
        im["color"] = color
    b = comp("Button", onClick=list(actions))
    if not interactable:
        b["interactable"] = False
    return obj(name, [
        rect(pos, size, anchor, pivot), im, b,
        comp("PointerEvents", onPointerDown=[call("#%s:ButtonEffect" % path, "onPointerDown")],
             onPointerUp=[call("#%s:ButtonEffect" % path, "onPointerUp")]),
        comp("ButtonEffect"),
        *extra,
    ], children)


def caption(key, en, ru, size=30, color=INK, shadow=None):
    """The label inside a button, filling it."""
    return obj("Label", [stretch(), *text(key, en, ru, size=size, color=color, shadow=shadow)])


def dialog(name, path, size, children, escape_actions, priority=20, active=False):
    """A dimmed screen with a panel in the middle; Escape runs `escape_actions`."""
    return obj(name, [
        stretch(),
        comp("Image", sprite="ui/dim"),
        comp("Panel"),
        comp("EscapeLayer", priority=priority, onEscape=list(escape_actions)),
    ], [obj("Box", [rect((0, 0), size), comp("Image", sprite="ui/panel")], children)], active=active)

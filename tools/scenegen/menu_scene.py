"""The main menu (build index 1): the crash show in the background (a tractor, a truck and
bystanders on a small stretch of ground, under parallax hills), the levels with their locks, the
total score, settings, the reset and quit questions."""
import os
from common import *
from ui import *
from shared import *
import words
from theatre_scene import runs_dialog

M = "Menu"  # the canvas
MENU = "#Menu:MainMenu"
GM = "#GameManager"


def levels_present():
    out = []
    for i, (file, en, ru) in enumerate(words.LEVELS):
        if not os.path.exists(os.path.join(DATA, "templates/levels/%s.json" % file)):
            break
        out.append((i, file, en, ru))
    return out


ROW_W = 560
# The list runs from the top of the screen down to the button bar, and its rows share that height:
# a phone's wider screen is shorter in canvas units. Text is sized for the shortest rows (20:9).
LIST_TOP, LIST_BOTTOM, CAPTION_H, PAD, ROW_SPACE = 16, 104, 64, 12, 8
# The bar of buttons along the bottom right, and the offers' button at the bottom left
# (templates/services/menu_offers: 24 from the left, 300 wide). The narrowest screen in canvas units
# is 5:4 (1073 wide): the bar leaves a gap of at least 16 there.
BAR_RIGHT, BAR_W, BAR_GAP = 28, 168, 10
OFFERS_RIGHT, NARROWEST = 24 + 300, 1073
assert NARROWEST - (BAR_RIGHT + 4 * BAR_W + 3 * BAR_GAP) >= OFFERS_RIGHT + 16


def row_rect(k, n):
    """Row k of n: a share of the panel's height below the caption, whatever that height is."""
    fixed = CAPTION_H + PAD
    a0, a1 = (n - k - 1) / n, (n - k) / n
    # Pivot in the middle, so a pressed row shrinks about its centre.
    return rect((0, PAD - fixed * a0 - fixed / (2 * n) - ROW_SPACE / 2), (ROW_W, -fixed / n - ROW_SPACE),
                anchor=(0.5, a0), pivot=(0.5, 0.5), anchor_max=(0.5, a1))


def level_row(i, en, ru, k, n):
    path = "%s/Levels/Level%d" % (M, i)
    name_key = word("level.%d" % i, en, ru)
    big, name, price = 34, 26, 27
    kids = [
        plain("Number", str(i + 1), (16, 0), (56, 40), anchor=(0, 0.5), pivot=(0, 0.5), fsize=big, color=INK),
        obj("Name", [rect((84, 0), (330, 40), anchor=(0, 0.5), pivot=(0, 0.5)),
                     *text(name_key, en, ru, size=name, color=INK, align="left")]),
        icon("Play", "icon/gas", (32, 32), (-30, 0), anchor=(1, 0.5)),
    ]
    if i > 0:
        lock = "%s/Lock" % path
        kids.append(obj("Lock", [
            stretch(),
            comp("Image", sprite="ui/rowLocked"),
            comp("Button", onClick=[click(MENU), call("#%s:ButtonLevel" % lock, "ConfirmBuy")],
                 disabledTint=[0.8, 0.8, 0.8, 1]),  # an unaffordable lock stays opaque over its item
            comp("PointerEvents", onPointerDown=[call("#%s:ButtonEffect" % lock, "onPointerDown")],
                 onPointerUp=[call("#%s:ButtonEffect" % lock, "onPointerUp")]),
            comp("ButtonEffect"),
            comp("ButtonLevel", Name="level%d" % (i + 1), price=words.LEVEL_PRICES[i - 1]),
        ], [
            # The first label below the lock is the price.
            plain("Price", str(words.LEVEL_PRICES[i - 1]), (-20, 0), (110, 36), anchor=(1, 0.5), pivot=(1, 0.5), fsize=price,
                  color=GOLD, align="right", shadow=SHADOW),
            icon("Coin", "ui/coin", (28, 28), (-140, 0), anchor=(1, 0.5)),
            plain("Number", str(i + 1), (16, 0), (56, 40), anchor=(0, 0.5), pivot=(0, 0.5), fsize=big, color="#fff6dc90"),
            obj("Name", [rect((84, 0), (330, 40), anchor=(0, 0.5), pivot=(0, 0.5)),
                         *text(name_key, en, ru, size=name, color="#fff6dcb0", align="left")]),
            obj("Padlock", [rect((-190, 0), (36, 36), anchor=(1, 0.5)),
                            comp("Image", sprite="icon/lock", preserveAspect=True, raycastTarget=False),
                            comp("Animator", speed=1.6, amount=0.14)]),
        ]))
    b = button("Level%d" % i, path, (0, 0), (ROW_W, 40), [click(MENU), call(MENU, "NewGame", i)], sprite="ui/card",
               children=kids)
    b["components"][0] = row_rect(k, n)
    return b


def canvas():
    lv = levels_present()
    n = len(lv)
    rows = [level_row(i, en, ru, k, n) for k, (i, file, en, ru) in enumerate(lv)]
    levels = obj("Levels", [rect((-28, LIST_BOTTOM), (ROW_W + 40, -(LIST_TOP + LIST_BOTTOM)), anchor=(1, 0), pivot=(1, 0),
                                 anchor_max=(1, 1)),
                            comp("Image", sprite="ui/panel"),
                            comp("PushLevel", _push="#%s/Levels/Badge" % M, firstItem=2,
                                 price=words.LEVEL_PRICES[:max(0, n - 1)])], [
        label("Caption", "menu.levels", "Levels", "Уровни", (24, -10), (300, 44), anchor=(0, 1), pivot=(0, 1), size=32,
              color=GOLD, align="left", shadow=SHADOW),
        # How many locked levels the total could buy now.
        obj("Badge", [rect((-24, -12), (40, 40), anchor=(1, 1), pivot=(1, 1)), comp("Image", sprite="ui/badge", raycastTarget=False)],
            [plain("Count", "0", (0, 0), (40, 40), fsize=24, color=CREAM)]),
        *rows,
    ])
    # Under the title: the level list may reach the top of the screen.
    total = obj("Total", [rect((40, -190), (330, 84), anchor=(0, 1), pivot=(0, 1)), comp("Image", sprite="ui/scoreBox")], [
        icon("Coin", "ui/coin", (52, 52), (16, 0), anchor=(0, 0.5)),
        label("Caption", "menu.total", "Total", "Всего очков", (82, 18), (230, 30), anchor=(0, 0.5), pivot=(0, 0.5), size=22,
              color=CREAM, align="left"),
        plain("Value", "0", (82, -14), (230, 44), anchor=(0, 0.5), pivot=(0, 0.5), fsize=38, color=GOLD, align="left",
              extra=[comp("ScoreTotal")]),
    ])
    # Sized to stay clear of the level list on a 4:3 screen, the narrowest in canvas units.
    title = obj("Title", [rect((36, -22), (440, 100), anchor=(0, 1), pivot=(0, 1)),
                          comp("TextLabel", text="WRECKLINE", fontSize=80, color=CREAM, alignment="left", shadowColor="#2b2118d0")])
    tagline = label("Tagline", "menu.tagline", "Crash it. Score it. Buy the next one.",
                    "Разбей. Получи очки. Купи следующий.", (40, -124), (440, 40), anchor=(0, 1), pivot=(0, 1), size=23,
                    color=CREAM, align="left", shadow="#2b2118d0")

    def bar_button(name, k, key, en, ru, sprite_icon, actions, color=None):
        path = "%s/%s" % (M, name)
        x = -(BAR_RIGHT + k * (BAR_W + BAR_GAP))
        # The word sits right of the icon, never under it (the Russian ones are long).
        return button(name, path, (x, 24), (BAR_W, 64), [click(MENU)] + actions, anchor=(1, 0), pivot=(1, 0), color=color,
                      children=[icon("Icon", sprite_icon, (34, 34), (12, 0), anchor=(0, 0.5)),
                                obj("Label", [rect((50, 0), (BAR_W - 56, 60), anchor=(0, 0.5), pivot=(0, 0.5)),
                                              *text(key, en, ru, size=24, color=INK)])])

    bar = [
        bar_button("Replays", 3, "menu.replays", "Replays", "Повторы", "icon/gas",
                   [call("#%s/RunsDialog:Panel" % M, "Show")], color="#f5ead6"),
        bar_button("Settings", 2, "menu.settings", "Settings", "Настройки", "icon/gear",
                   [call("#%s/SettingsPanel:Panel" % M, "Show")]),
        bar_button("Reset", 1, "menu.reset", "Reset", "Сброс", "icon/trash", [call("#%s/ResetDialog:Panel" % M, "Show")],
                   color="#f5ead6"),
        bar_button("Exit", 0, "menu.exit", "Quit", "Выход", "icon/exit", [call("#%s/ExitDialog:Panel" % M, "Show")],
                   color="#e0735a"),
    ]
    hide = lambda d: [click(MENU), call("#%s/%s:Panel" % (M, d), "Hide")]
    buy = dialog("BuyDialog", M + "/BuyDialog", (560, 300), [
        label("Title", "buy.title", "Unlock it?", "Открыть?", (0, -26), (520, 60), anchor=(0.5, 1), pivot=(0.5, 1), size=42,
              color=GOLD, shadow=SHADOW),
        icon("Coin", "ui/coin", (46, 46), (-64, 22)),
        plain("Price", "0", (66, 22), (200, 56), fsize=44, color=CREAM, align="left"),
        button("Ok", M + "/BuyDialog/Box/Ok", (-130, 26), (220, 70), [], anchor=(0.5, 0), pivot=(0.5, 0),
               children=[caption("buy.ok", "Buy", "Купить", 32, CREAM, SHADOW)]),
        button("No", M + "/BuyDialog/Box/No", (130, 26), (220, 70), hide("BuyDialog") + [call("#%s:BuyLevel" % M, "ButtonNo")],
               anchor=(0.5, 0), pivot=(0.5, 0), color="#f5ead6", children=[caption("buy.no", "Not now", "Не сейчас", 30)]),
    ], hide("BuyDialog"))

    def question(name, key, en, ru, yes_key, yes_en, yes_ru, yes_actions):
        return dialog(name, "%s/%s" % (M, name), (600, 280), [
            obj("Question", [rect((0, -30), (540, 120), anchor=(0.5, 1), pivot=(0.5, 1)),
                             *text(key, en, ru, size=36, color=CREAM, wrap=True)]),
            button("Yes", "%s/%s/Box/Yes" % (M, name), (-140, 26), (240, 70), [click(MENU)] + yes_actions,
                   anchor=(0.5, 0), pivot=(0.5, 0), color="#e0735a", children=[caption(yes_key, yes_en, yes_ru, 30, CREAM, SHADOW)]),
            button("No", "%s/%s/Box/No" % (M, name), (140, 26), (240, 70), hide(name), anchor=(0.5, 0), pivot=(0.5, 0),
                   color="#f5ead6", children=[caption("common.cancel", "Cancel", "Отмена", 30)]),
        ], hide(name))

    reset = question("ResetDialog", "menu.resetQuestion", "Erase all progress and start over?", "Стереть весь прогресс и начать заново?",
                     "menu.resetYes", "Erase", "Стереть", [call(MENU, "ClearSave"), call(MENU, "LoadLevel", 1)])
    quit_ = question("ExitDialog", "menu.exitQuestion", "Quit the game?", "Выйти из игры?",
                     "menu.exitYes", "Quit", "Выйти", [call(MENU, "ExitGame")])
    settings = settings_panel(M + "/SettingsPanel", MENU, GM, menu_style=GM + ":MenuStyle")
    # The words of the services' offers (templates/services/menu_offers) under the total.
    word("offers.free", "Free coins", "Бесплатные монеты")
    word("offers.hint", "Watch a video: +5000", "Видео за +5000")
    return obj(M, [
        # Above the offers' canvas (10), so a dialog covers them too; advertisements lie above it all.
        comp("Canvas", referenceWidth=1280, referenceHeight=720, matchWidthOrHeight=0.5, sortingOrder=20),
        comp("AudioSource", volume=0.8),
        comp("MainMenu", _sfxClick="click", _camEffect="#Main Camera:CamEffect"),
        comp("BuyLevel", _okBuy="#%s/BuyDialog/Box/Ok:Button" % M, _noBuy="#%s/BuyDialog/Box/No:Button" % M,
             _panelBuy="#%s/BuyDialog" % M, _clip="click", _txtPrice="#%s/BuyDialog/Box/Price:TextLabel" % M),
        comp("EscapeKey", whenNothingOpen=[click(MENU), call("#%s/ExitDialog:Panel" % M, "Show")]),
    ], [title, tagline, total, levels, *bar, buy, settings, reset, quit_, runs_dialog(M, MENU),
        debug_overlay(M, "LerpzGUI", "debug.menuKeys", "F3 hides this  ·  Esc closes or asks to quit  ·  F11 full screen",
                      "F3 скрывает  ·  Esc закрывает или выходит  ·  F11 полный экран", top=290),
        black()])


# ---------------------------------------------------------------- the show
GROUND_Y = 0.0
OUTLINE = [[-90, -30], [90, -30], [90, 0], [60, 0], [40, 0.0], [22, 0.0], [16, 1.6], [10, 2.4], [6, 0.2], [0, 0.0],
           [-30, 0.0], [-46, -1.5], [-70, -1.5], [-90, 0]]


def layer_mesh(name, color, points, order, extra=()):
    return obj(name, [comp("MeshFilter", vertices=points), comp("MeshRenderer", color=color, sortingOrder=order), *extra])


def hills(seed, width, base, amp, step):
    pts = [[-width / 2, base - 40]]
    x = -width / 2
    k = 0
    while x <= width / 2:
        y = base + amp * (0.55 + 0.45 * ((k * 7 + seed) % 5) / 4)
        pts.append([x, y if k % 2 == 0 else base + amp * 0.3])
        x += step
        k += 1
    pts.append([width / 2, base - 40])
    return pts


def show():
    backdrop = obj("Backdrop", [comp("Paralax", _cam="#Main Camera",
                                     layers=["#Backdrop/Far", "#Backdrop/Mid", "#Backdrop/Near"])], [
        obj("Sun", [comp("Sprite", sprite="circle", color="#fbe7a1", sortingOrder=-45)], position=[60, 22], scale=[5, 5]),
        obj("Far", [], [layer_mesh("Shape", "#b9cfe0", hills(1, 320, 4, 12, 22), -40)]),
        obj("Mid", [], [layer_mesh("Shape", "#a9c99a", hills(3, 320, 1, 6, 14), -35)]),
        obj("Near", [], [layer_mesh("Shape", "#8fb88a", hills(4, 320, -1, 3, 9), -30)]),
    ])
    ground = obj("Ground", [
        comp("Terrain", outline=OUTLINE, fillColor="#8a6a4a", outlineColor="#5b9a3c", outlineWidth=0.6, sortingOrder=-2),
        comp("Terrain2D", _mat="Ground"),
    ])
    trig = lambda name, x, layer, c: obj(name, [comp("BoxCollider", size=[4, 30], isTrigger=True), c], layer=layer,
                                         position=[x, 8])
    # The tractor, the bystanders and the truck stand at the top: a respawn removes the whole tree a
    # vehicle belongs to.
    actors = [
        {"template": "@templates/vehicles/tractor", "name": "Tractor", "position": [30, 1.2]},
        {"template": "@templates/show/standing_figure", "name": "Bystanders"},
        {"template": "@templates/show/truck", "name": "Truck", "position": [75, 1.5]},
    ]
    stage = obj("Show", [], [
        obj("TractorStart", [], position=[44, 1.2]),
        # The tractor's zone answers layer 9 only, the second zone layer 10 only.
        trig("TractorZone", -62, 15, comp("RespawnMenu", zomb="#Bystanders", _point="#Show/TractorStart",
                                          _zombie="@templates/show/standing_figure", _tractor="@templates/vehicles/tractor")),
        obj("VehicleStart", [], position=[70, 1.5]),
        obj("FigureStart", [], position=[-20, 1.9]),
        trig("VehicleZone", -66, 16, comp("MMenuRespawn", respawn_vehicle="#Show/VehicleStart", respawn_zombie="#Show/FigureStart",
                                          vehicles=["@templates/show/truck"], enemys=["@templates/show/waiting_figure"])),
    ])
    return [backdrop, ground, stage, *actors]


def scene():
    objects = [
        obj("Main Camera", [
            comp("Camera", orthographicSize=17, background="#9fd0ea"),
            # Settles 17.5 right of and 8.75 above the tractor at 60 frames a second.
            comp("CameraFollow", target="#Tractor/Body", damping=0.02, lookAheadFactor=0, isMainMenu=True),
            comp("Vignette"),
            comp("CamEffect", _black="#Menu/Black:Image"),
        ], tag="MainCamera", position=[20, 8, -10]),
        obj("GameManager", [
            comp("IGameManager", isMainMenu=True),
            comp("GameController"),
            player_settings(),
            fatman(),
            accessibility(M + "/SettingsPanel"),
            comp("MenuStyle", _camera="#Main Camera:Camera", skies=["#9fd0ea", "#e9a77e", "#243352"],
                 tints=["#ffffff", "#f0c0a8", "#5a6a90"],
                 layers=["#Backdrop/Far/Shape:MeshRenderer", "#Backdrop/Mid/Shape:MeshRenderer",
                         "#Backdrop/Near/Shape:MeshRenderer"]),
        ]),
        obj("Managers", [
            comp("EffectManager", _blood="@templates/effects/blood", _dust="@templates/effects/dust",
                 _smoke="@templates/effects/smoke", _explosion="@templates/effects/explosion"),
            comp("SoundManager", _audioCry=["cryA", "cryE", "cryO", "cryOuch"], _boom="explosion"),
        ]),
        localization(),
        *show(),
        canvas(),
        *[placed_offers(o) for o in kept_objects("scenes/menu.json")],
    ]
    return {"name": "Menu", "objects": objects}


def placed_offers(o):
    """The offers' cross-promotion button (shown once a promotion host answers) goes under the total:
    beside it, it ran into the level list on 4:3 and 5:4 screens."""
    if o.get("template") == "@templates/services/menu_offers":
        o = dict(o)
        o["fields"] = {"Promo:UiRect": {"position": [40, -290]}}
    return o

"""The level scene (build index 2): one scene for every level. The level and vehicle managers build
the saved choices; the interface holds the score, the driving buttons, the pre-run panel with the
vehicle locks, skins and pose, the pause panel with the settings, the score table, the first level's
control hints and the stickman builder of the levels that offer it."""
import json
import os
from common import *
from ui import *
from shared import *
import words

H = "HUD"
GAME = "#HUD:GameMenu"
GM = "#GameManager"
IGM = GM + ":IGameManager"
CAM = "#Main Camera:CamEffect"
# Levels that offer the stickman builder: from the Foundry on, once the player knows the controls.
BUILDER_LEVELS = [3, 4, 5, 6, 7, 8]
# The tutorial hand's demonstrations: the first after this many seconds, then every interval.
HAND_FIRST, HAND_INTERVAL, HAND_DROPS = 0.8, 2.5, 3


def existing_managers():
    """The managers as the level scene has them (other work adds levels and vehicles there)."""
    path = os.path.join(DATA, "scenes/level.json")
    with open(path, encoding="utf-8") as f:
        for o in json.load(f)["objects"]:
            if o.get("name") == "Managers":
                return o
    raise SystemExit("level.json has no Managers object")


def vehicle_names(managers):
    names = []
    for c in managers["components"]:
        if c["type"] == "TransportManager":
            for t in c["transport"]:
                file = t.split("/")[-1]
                names.append(next(v for v in words.VEHICLES if v[0] == file))
    return names


def drive_button(name, pos, size, anchor, sprite_icon, virtual, icon_size, color=None, extra_children=()):
    im = comp("Image", sprite="ui/buttonRound")
    if color:
        im["color"] = color
    return obj(name, [rect(pos, size, anchor), im, comp("VirtualButton", buttonName=virtual)],
               [obj("Icon", [rect((0, 0), icon_size), comp("Image", sprite=sprite_icon, raycastTarget=False)]),
                *extra_children])


def pre_run_panel(vehicles):
    """Below the road, between the brake and the boom buttons: the vehicle and rider being chosen stay
    in sight above it (a dress or pose picked is seen at once)."""
    p = H + "/BtnPanel"
    vs = []
    n = len(vehicles)
    cols = 3 if n > 4 else max(1, n)
    rows = (n + cols - 1) // cols
    # Narrow enough to fit between the brake and boom buttons on a 4:3 screen too.
    w, h, gap = 176, 58, 8
    for i, (file, en, ru) in enumerate(vehicles):
        vp = "%s/Vehicles/Vehicle%d" % (p, i)
        kids = [obj("Label", [rect((0, 0), (w - 14, h - 4)), *text("vehicle.%d" % i, en, ru, size=23, color=INK, wrap=True)])]
        name_on_lock = obj("Name", [rect((0, -3), (w - 12, 24), anchor=(0.5, 1), pivot=(0.5, 1)),
                                    *text("vehicle.%d" % i, en, ru, size=18, color="#fff6dcb0")])
        if i > 0:
            lock = vp + "/Lock"
            kids.append(obj("Lock", [
                stretch(), comp("Image", sprite="ui/rowLocked"),
                comp("Button", onClick=[click(GAME), call("#%s:ButtonLevel" % lock, "ConfirmBuy")],
                 disabledTint=[0.8, 0.8, 0.8, 1]),  # an unaffordable lock stays opaque over its item
                comp("PointerEvents", onPointerDown=[call("#%s:ButtonEffect" % lock, "onPointerDown")],
                     onPointerUp=[call("#%s:ButtonEffect" % lock, "onPointerUp")]),
                comp("ButtonEffect"),
                comp("ButtonLevel", Name="vehicle%d" % (i + 1), price=words.VEHICLE_PRICES[i - 1]),
            ], [
                plain("Price", str(words.VEHICLE_PRICES[i - 1]), (-10, 3), (70, 30), anchor=(1, 0), pivot=(1, 0), fsize=22,
                      color=GOLD, align="right", shadow=SHADOW),
                icon("Coin", "ui/coin", (22, 22), (-80, 8), anchor=(1, 0)),
                obj("Padlock", [rect((8, 5), (22, 22), anchor=(0, 0), pivot=(0, 0)),
                                comp("Image", sprite="icon/lock", preserveAspect=True, raycastTarget=False),
                                comp("Animator", speed=1.6, amount=0.14)]),
                name_on_lock,
            ]))
        col, row = i % cols, i // cols
        vs.append(button("Vehicle%d" % i, vp, ((col - (cols - 1) / 2) * (w + gap), -row * (h + gap)), (w, h),
                         [click(GAME), call("#Managers:TransportManager", "AddCar", i)], children=kids,
                         anchor=(0.5, 1), pivot=(0.5, 1)))
    grid_h = rows * h + (rows - 1) * gap
    pose_y = 36 + grid_h + 12
    pose = obj("Pose", [rect((88, -pose_y), (380, 58), anchor=(0.5, 1), pivot=(0.5, 1))], [
        button("PoseBack", p + "/Pose/PoseBack", (-150, 0), (60, 54), [click(GAME), call(IGM, "BackPose")], color="#f5ead6",
               children=[plain("Label", "<", (0, 0), (56, 54), fsize=34, color=INK)]),
        obj("PoseCaption", [rect((0, 13), (230, 26)), *text("prerun.pose", "Pose", "Поза", size=17, color="#fff6dcb0")]),
        plain("PoseName", "Seated", (0, -11), (230, 34), fsize=26, color=CREAM),
        button("PoseNext", p + "/Pose/PoseNext", (150, 0), (60, 54), [click(GAME), call(IGM, "NextPose")], color="#f5ead6",
               children=[plain("Label", ">", (0, 0), (56, 54), fsize=34, color=INK)]),
    ])
    for key, (en, ru) in words.POSES.items():
        word("pose.%s" % key, en, ru)
    width = cols * w + (cols - 1) * gap + 24
    height = pose_y + 58 + 44
    return obj("BtnPanel", [
        # Centred on the room between the brake button (right edge 178 from the left) and the boom
        # button (left edge 338 from the right), whatever the screen's width.
        rect((-80, 16), (width, height), anchor=(0.5, 0), pivot=(0.5, 0)),
        comp("Image", sprite="ui/panel"),
        comp("PreRunPanel", vehicleButtons=["#%s/Vehicles/Vehicle%d:Image" % (p, i) for i in range(n)],
             _poseName="#%s/Pose/PoseName:TextLabel" % p),
        comp("PushVehicle", _push="#%s/Badge" % p, firstItem=2, price=words.VEHICLE_PRICES[:max(0, n - 1)]),
    ], [
        label("VehicleCaption", "prerun.vehicle", "Vehicle", "Транспорт", (0, -6), (400, 28), anchor=(0.5, 1), pivot=(0.5, 1),
              size=20, color="#fff6dcc0"),
        obj("Badge", [rect((-10, -4), (34, 34), anchor=(1, 1), pivot=(1, 1)), comp("Image", sprite="ui/badge", raycastTarget=False)],
            [plain("Count", "0", (0, 0), (34, 34), fsize=20, color=CREAM)]),
        obj("Vehicles", [rect((0, -36), (width - 24, grid_h), anchor=(0.5, 1), pivot=(0.5, 1))], vs),
        button("Skins", p + "/Skins", (12, -pose_y), (160, 54), [click(GAME), call("#%s/SkinsDialog:Panel" % H, "Show")],
               anchor=(0, 1), pivot=(0, 1), color="#f5ead6",
               children=[icon("Icon", "icon/shirt", (30, 30), (10, 0), anchor=(0, 0.5)),
                         obj("Label", [rect((46, 0), (108, 52), anchor=(0, 0.5), pivot=(0, 0.5)),
                                       *text("prerun.skins", "Skins", "Облики", size=23, color=INK)])]),
        pose,
        label("Start", "prerun.start", "Hold GAS to start", "Жми ГАЗ, чтобы начать", (0, 8), (600, 32), anchor=(0.5, 0),
              pivot=(0.5, 0), size=24, color=GOLD, shadow=SHADOW),
    ])


def skins_dialog():
    d = H + "/SkinsDialog"
    cards = []
    for n, (en, ru) in enumerate(words.SKINS):
        cp = "%s/Box/Skin%d" % (d, n)
        col = SKIN_COLORS[["_maleColor", "_hulkColor", "_spiderColor", "_ironColor", "_capColor", "_deadColor"][n]]
        kids = [
            obj("Figure", [rect((0, 18), (90, 110)), comp("Image", sprite="icon/stickman", color=col, preserveAspect=True,
                                                          raycastTarget=False)]),
            obj("Name", [rect((0, 8), (200, 40), anchor=(0.5, 0), pivot=(0.5, 0)),
                         *text("skin.%d" % n, en, ru, size=22, color=INK)]),
            # The look the rider wears now.
            obj("Worn", [rect((-6, -6), (88, 30), anchor=(1, 1), pivot=(1, 1)),
                         comp("Image", sprite="ui/button", color="#8fd068", raycastTarget=False),
                         comp("ShowWhenWorn", skin=n)],
                [obj("Label", [stretch(), *text("skins.worn", "Worn", "Надет", size=18, color=INK)])]),
        ]
        if n > 0:
            lock = cp + "/Lock"
            kids.append(obj("Lock", [
                stretch(), comp("Image", sprite="ui/rowLocked"),
                comp("Button", onClick=[click(GAME), call("#%s:ButtonLevel" % lock, "ConfirmBuy")],
                 disabledTint=[0.8, 0.8, 0.8, 1]),  # an unaffordable lock stays opaque over its item
                comp("PointerEvents", onPointerDown=[call("#%s:ButtonEffect" % lock, "onPointerDown")],
                     onPointerUp=[call("#%s:ButtonEffect" % lock, "onPointerUp")]),
                comp("ButtonEffect"),
                comp("ButtonLevel", Name="skin%d" % (n + 1), price=words.SKIN_PRICES[n - 1]),
            ], [
                plain("Price", str(words.SKIN_PRICES[n - 1]), (16, 14), (100, 44), anchor=(0.5, 0), pivot=(0.5, 0), fsize=30,
                      color=GOLD, shadow=SHADOW),
                icon("Coin", "ui/coin", (30, 30), (-44, 36), anchor=(0.5, 0)),
                # A glimpse of the look behind the padlock.
                obj("Preview", [rect((-6, 10), (62, 74)), comp("Image", sprite="icon/stickman", color=col[:7] + "80",
                                                             preserveAspect=True, raycastTarget=False)]),
                obj("Padlock", [rect((40, 2), (38, 38)), comp("Image", sprite="icon/lock", preserveAspect=True, raycastTarget=False),
                                comp("Animator", speed=1.6, amount=0.14)]),
                obj("Name", [rect((0, -10), (200, 30), anchor=(0.5, 1), pivot=(0.5, 1)),
                             *text("skin.%d" % n, en, ru, size=20, color="#fff6dcb0")]),
            ]))
        x, y = (n % 3 - 1) * 230, 92 - (n // 3) * 190
        cards.append(button("Skin%d" % n, cp, (x, y), (210, 176),
                            [click(GAME), call(GM + ":PlayerSettings", "BuySkin", n), call(CAM, "PlayLevel", 2)],
                            sprite="ui/card", children=kids))
    hide = [click(GAME), call("#%s:Panel" % d, "Hide")]
    return dialog("SkinsDialog", d, (760, 620), [
        label("Title", "skins.title", "Skins", "Облики", (0, -16), (600, 56), anchor=(0.5, 1), pivot=(0.5, 1), size=40, color=GOLD,
              shadow=SHADOW),
        *cards,
        button("Close", d + "/Box/Close", (0, 18), (220, 58), hide, anchor=(0.5, 0), pivot=(0.5, 0),
               children=[caption("common.close", "Close", "Закрыть", 28, CREAM, SHADOW)]),
    ], hide, priority=15)


def buy_dialog():
    d = H + "/BuyDialog"
    hide = [click(GAME), call("#%s:Panel" % d, "Hide")]
    return dialog("BuyDialog", d, (560, 300), [
        label("Title", "buy.title", "Unlock it?", "Открыть?", (0, -26), (520, 60), anchor=(0.5, 1), pivot=(0.5, 1), size=42,
              color=GOLD, shadow=SHADOW),
        icon("Coin", "ui/coin", (46, 46), (-64, 22)),
        plain("Price", "0", (66, 22), (200, 56), fsize=44, color=CREAM, align="left"),
        button("Ok", d + "/Box/Ok", (-130, 26), (220, 70), [], anchor=(0.5, 0), pivot=(0.5, 0),
               children=[caption("buy.ok", "Buy", "Купить", 32, CREAM, SHADOW)]),
        button("No", d + "/Box/No", (130, 26), (220, 70), hide + [call("#%s:BuyLevel" % H, "ButtonNo")],
               anchor=(0.5, 0), pivot=(0.5, 0), color="#f5ead6", children=[caption("buy.no", "Not now", "Не сейчас", 30)]),
    ], hide, priority=20)


def pause_panel():
    d = H + "/PausePanel"
    resume = [click(GAME), call(IGM, "OnPause", False), call(GAME, "ResumeGame", False), call("#%s:Panel" % d, "Hide")]
    leave = [click(GAME), call(IGM, "OnPause", False), call(GAME, "ResumeGame", False)]

    def item(name, y, key, en, ru, actions, color=None, ink=INK):
        return button(name, "%s/Box/%s" % (d, name), (0, y), (340, 76), actions, color=color,
                      children=[caption(key, en, ru, 32, ink, SHADOW if ink == CREAM else None)])

    return dialog("PausePanel", d, (460, 520), [
        label("Title", "pause.title", "Paused", "Пауза", (0, -24), (400, 64), anchor=(0.5, 1), pivot=(0.5, 1), size=52, color=CREAM,
              shadow=SHADOW),
        item("Resume", 100, "pause.resume", "Resume", "Продолжить", resume, ink=CREAM),
        item("Restart", 10, "pause.restart", "Restart", "Заново", leave + [call(CAM, "PlayLevel", 2)], color="#f5ead6"),
        item("Settings", -80, "pause.settings", "Settings", "Настройки", [click(GAME), call("#%s/SettingsPanel:Panel" % H, "Show")],
             color="#f5ead6"),
        item("Menu", -170, "pause.menu", "Main menu", "Главное меню", leave + [call(CAM, "PlayLevel", 1)], color="#f5ead6"),
    ], resume, priority=5)


def score_table():
    d = H + "/ScoreTable"
    rows = [("Udary", "score.hits", "Hits", "Удары", 26), ("Perelomy", "score.fractures", "Fractures", "Переломы", 26),
            ("BodyParts", "score.parts", "Lost parts", "Потеряно частей", 26), ("InFly", "score.air", "Air time", "В воздухе", 26)]
    kids = [
        # The table is the screen's only control once shown: a light veil over the driving and pause
        # buttons (the wreck stays in sight), and the panel drawn above it.
        obj("Veil", [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[4000, 4000]),
                     comp("Image", color="#00000040")]),
        obj("Card", [stretch(), comp("Image", sprite="ui/panel", raycastTarget=False)]),
        label("Title", "score.title", "Finish!", "Финиш!", (0, -18), (500, 64), anchor=(0.5, 1), pivot=(0.5, 1), size=52,
              color=GOLD, shadow="#000000a0")]
    y = -100
    # The itemised crash: each item's count beside its points and a bar of its share (CrashChart).
    bar_colors = ["#dc4433", "#eeeee6", "#f2802e", "#73b8e6"]
    for (name, key, en, ru, fs), color in zip(rows, bar_colors):
        kids.append(label("Caption" + name, key, en, ru, (40, y), (260, 40), anchor=(0, 1), pivot=(0, 1), size=fs, align="left",
                          color="#fff6dcc8"))
        if name in ("Udary", "Perelomy"):  # the others' texts say their count already
            kids.append(plain("Count" + name, "", (250, y), (130, 40), anchor=(0, 1), pivot=(0, 1), fsize=20, align="right",
                              color="#fff6dc90"))
        kids.append(plain("Score" + name, "0", (-40, y), (280, 40), anchor=(1, 1), pivot=(1, 1), fsize=fs, align="right"))
        kids.append(obj("Track" + name, [rect((40, y - 38), (500, 5), anchor=(0, 1), pivot=(0, 1)),
                                         comp("Image", color="#00000040", raycastTarget=False)]))
        kids.append(obj("Bar" + name, [rect((40, y - 38), (500, 5), anchor=(0, 1), pivot=(0, 1)),
                                       comp("Image", color=color, fillAmount=0, raycastTarget=False)]))
        y -= 45
    kids += [
        label("CaptionCrash", "score.crash", "Crash score", "Очки за аварию", (40, -290), (300, 44), anchor=(0, 1), pivot=(0, 1),
              size=30, align="left", color=GOLD),
        plain("CrashScore", "0", (-40, -290), (240, 44), anchor=(1, 1), pivot=(1, 1), fsize=30, align="right", color=GOLD,
              extra=[comp("ScoreTotal", isCurrentScore=True)]),
        label("CaptionTotal", "score.total", "Total", "Всего", (40, -340), (300, 44), anchor=(0, 1), pivot=(0, 1), size=30,
              align="left", color="#fff6dcc8"),
        # In groups of three digits, as the total in the corner shows it.
        plain("TotalScore", "0", (-40, -340), (240, 44), anchor=(1, 1), pivot=(1, 1), fsize=30, align="right",
              extra=[comp("ScoreTotal")]),
        plain("BestMoment", "", (0, -392), (520, 34), anchor=(0.5, 1), pivot=(0.5, 1), fsize=22, color=GOLD),
        button("Restart", d + "/Restart", (-185, 28), (170, 76), [click(GAME), call(CAM, "PlayLevel", 2)], anchor=(0.5, 0),
               pivot=(0.5, 0), children=[caption("score.again", "Again", "Ещё раз", 30, CREAM, SHADOW)]),
        # The theatre: this run again, with its moments.
        button("Replay", d + "/Replay", (0, 28), (170, 76), [click(GAME), call("#%s:TheatreLink" % d, "ReplayThisRun")],
               anchor=(0.5, 0), pivot=(0.5, 0), color="#f5ead6", children=[caption("score.replay", "Replay", "Повтор", 30)]),
        button("Menu", d + "/Menu", (185, 28), (170, 76), [click(GAME), call(CAM, "PlayLevel", 1)], anchor=(0.5, 0), pivot=(0.5, 0),
               color="#f5ead6", children=[caption("score.menu", "Menu", "Меню", 30)]),
    ]
    names = [r[0] for r in rows]
    return obj("ScoreTable", [rect((0, 0), (580, 560)),
                              comp("EscapeLayer", priority=5, onEscape=[click(GAME), call(CAM, "PlayLevel", 1)]),
                              comp("TheatreLink"),
                              comp("CrashChart", _bars=["#%s/Bar%s:Image" % (d, n) for n in names],
                                   _counts=["#%s/Count%s:TextLabel" % (d, n) for n in names[:2]],
                                   _best="#%s/BestMoment:TextLabel" % d)], kids)


def hints():
    """The first level's control hints: what each button does, for the vehicle chosen."""
    def line(name, key, en, ru, y, size, color=CREAM):
        return obj(name, [rect((0, y), (980, size + 14), anchor=(0.5, 1), pivot=(0.5, 1)),
                          *text(key, en, ru, size=size, color=color, shadow="#2b2118c0")])
    return obj("Hints", [stretch(), comp("ShowOnLevels", levels=[0]),
                         comp("ControlHints", seconds=7, _nitro="#%s/Hints/Nitro" % H, _fire="#%s/Hints/Fire" % H)], [
        line("Gas", "hint.gas", "Hold GAS (Right or D) to drive", "Держи ГАЗ (→ или D), чтобы ехать", -100, 34, GOLD),
        line("Brake", "hint.brake", "BRAKE (Left or A) slows you down", "ТОРМОЗ (← или A) сбавляет ход", -150, 24),
        line("Turn", "hint.turn", "Upside down? TURN (T) puts you back on your wheels",
             "Перевернулся? ПОВОРОТ (T) ставит тебя на колёса", -186, 24),
        line("Nitro", "hint.nitro", "BOOM (Space) fires the nitro", "БУМ (Пробел) включает нитро", -222, 24),
        line("Fire", "hint.fire", "BOOM (Space) fires the gun", "БУМ (Пробел) стреляет из пушки", -222, 24),
    ])


def builder():
    b = H + "/Builder"
    kinds = []
    for i, (en, ru) in enumerate(words.BUILDER_KINDS):
        kp = "%s/Panel/Kinds/Kind%d" % (b, i)
        kinds.append(obj("Kind%d" % i, [rect((i * 96, 0), (86, 86), anchor=(0, 0.5), pivot=(0, 0.5)),
                                         comp("Image", sprite="ui/buttonRound"),
                                         comp("Button", onClick=[click(GAME), call("#%s:CreateStickman" % b, "ChangeStick", i)]),
                                         comp("PointerEvents", onPointerDown=[call("#%s:ButtonEffect" % kp, "onPointerDown")],
                                              onPointerUp=[call("#%s:ButtonEffect" % kp, "onPointerUp")]),
                                         comp("ButtonEffect")], [
            obj("Fill", [rect((0, 0), (78, 78)), comp("Image", sprite="ui/buttonRound", color="#f5c45180", fillMethod="vertical",
                                                        raycastTarget=False)]),
            icon("Icon", "icon/stickman", (42, 42), (0, 10)),
            # High enough in the circle that the longest name stays inside it.
            obj("Name", [rect((0, 12), (76, 20), anchor=(0.5, 0), pivot=(0.5, 0)),
                         *text("builder.kind%d" % i, en, ru, size=13, color=INK)]),
        ]))
    # A strip under the crash score: it tells, the hand shows, and neither hides the run.
    helper = obj("HelperText", [rect((0, -86), (780, 58), anchor=(0.5, 1), pivot=(0.5, 1)), comp("Image", sprite="ui/panel")], [
        obj("Text", [rect((18, 0), (600, 50), anchor=(0, 0.5), pivot=(0, 0.5)),
                     *text("builder.help", "Tap anywhere to drop a stickman in the way!",
                           "Коснись экрана, чтобы бросить человечка на пути!", size=21, color=CREAM, align="left")]),
        button("GotIt", b + "/HelperText/GotIt", (-8, 0), (140, 44), [click(GAME), call("#Hand:HandHelper", "HideHelper")],
               anchor=(1, 0.5), pivot=(1, 0.5), children=[caption("builder.gotIt", "Got it", "Понятно", 22, CREAM, SHADOW)]),
    ], active=False)
    return obj("Builder", [stretch(), comp("ShowOnLevels", levels=BUILDER_LEVELS),
                           comp("CreateStickman",
                                goStick=["@templates/figures/builder_ragdoll", "@templates/figures/builder_stiff",
                                         "@templates/figures/builder_pair", "@templates/figures/builder_tower",
                                         "@templates/figures/builder_crowd"],
                                _buttons=["#%s/Panel/Kinds/Kind%d:Button" % (b, i) for i in range(5)],
                                _images=["#%s/Panel/Kinds/Kind%d/Fill:Image" % (b, i) for i in range(5)],
                                panel="#%s/Panel" % b, handler="#Hand", textHelper="#%s/HelperText" % b)], [
        obj("Panel", [stretch()], [
            # Touching the world (anything no other control covers) drops a figure there; the first
            # touch also ends the tutorial: the player has done what it shows.
            obj("CreateArea", [stretch(), comp("VirtualButton", buttonName="Create"),
                               comp("PointerEvents", onPointerDown=[call("#Hand:HandHelper", "HideHelper")])]),
            obj("Kinds", [rect((20, 200), (5 * 96, 90), anchor=(0, 0), pivot=(0, 0))], kinds),
        ], active=False),
        helper,
    ])


def hud(vehicles):
    total = obj("TotalBox", [rect((18, -16), (250, 78), anchor=(0, 1), pivot=(0, 1)), comp("Image", sprite="ui/scoreBox")], [
        icon("Coin", "ui/coin", (42, 42), (14, 0), anchor=(0, 0.5)),
        label("TotalCaption", "hud.total", "Total", "Всего", (66, 16), (176, 28), anchor=(0, 0.5), pivot=(0, 0.5), size=20,
              color=CREAM, align="left"),
        plain("Total", "0", (66, -12), (176, 40), anchor=(0, 0.5), pivot=(0, 0.5), fsize=32, color=GOLD, align="left",
              extra=[comp("ScoreTotal")]),
    ])
    pause_actions = [click(GAME), call(IGM, "OnPause", True), call(GAME, "ResumeGame", True), call("#%s/PausePanel:Panel" % H, "Show")]
    settings = settings_panel(H + "/SettingsPanel", GAME, GM)
    for c in settings["components"]:
        if c["type"] == "EscapeLayer":
            c["priority"] = 12
    return obj(H, [
        comp("Canvas", referenceWidth=1280, referenceHeight=720, matchWidthOrHeight=0.5, sortingOrder=20),
        comp("AudioSource", volume=0.8),
        comp("GameMenu", _sfxClick="click"),
        comp("BuyLevel", _okBuy="#%s/BuyDialog/Box/Ok:Button" % H, _noBuy="#%s/BuyDialog/Box/No:Button" % H,
             _panelBuy="#%s/BuyDialog" % H, _clip="click", _txtPrice="#%s/BuyDialog/Box/Price:TextLabel" % H),
        comp("EscapeKey", whenNothingOpen=pause_actions),
    ], [
        builder(),
        total,
        plain("CurentScore", "0", (0, -14), (360, 64), anchor=(0.5, 1), pivot=(0.5, 1), fsize=52, color=CREAM, shadow="#2b2118b0"),
        button("BtnPause", H + "/BtnPause", (-18, -16), (72, 72), pause_actions, anchor=(1, 1), pivot=(1, 1), sprite="ui/buttonRound",
               children=[icon("Icon", "icon/pause", (30, 34))]),
        drive_button("BtnBrake", (28, 28), (150, 150), (0, 0), "icon/brake", "Brake", (66, 72)),
        drive_button("BtnGas", (-28, 28), (170, 170), (1, 0), "icon/gas", "Jump", (76, 82)),
        drive_button("BtnBoom", (-218, 40), (120, 120), (1, 0), "icon/boom", "Boom", (62, 62)),
        drive_button("BtnTurn", (200, 40), (110, 110), (0, 0), "icon/turn", "Turn", (58, 58)),
        obj("BtnFire", [rect((-60, 220), (110, 110), (1, 0)), comp("Image", sprite="ui/buttonRound", color="#f09a8a", fillMethod="vertical"),
                        comp("VirtualButton", buttonName="Boom")],
            [obj("Label", [stretch(), *text("hud.fire", "FIRE", "ОГОНЬ", size=26, color=INK)])]),
        hints(),
        pre_run_panel(vehicles),
        score_table(),
        pause_panel(),
        skins_dialog(),
        buy_dialog(),
        settings,
        debug_overlay(H, "CarGUI", "debug.driveKeys",
                      "F3 hides this  ·  D/A drive and brake  ·  Space boom  ·  T turn  ·  Esc pause",
                      "F3 скрывает  ·  D/A газ и тормоз  ·  Пробел бум  ·  T поворот  ·  Esc пауза", top=160),
        black(),
    ])


def fix_anchor(o):
    # drive_button passes the anchor as the third rect argument: pivots follow the anchor.
    return o


def scene():
    managers = existing_managers()
    vehicles = vehicle_names(managers)
    hand = obj("Hand", [comp("Sprite", sprite="icon/hand", sortingOrder=20), comp("Animator", speed=1.2, amount=0.12),
                        comp("HandHelper", text="#%s/Builder/HelperText" % H, gaz="#%s/Builder/Panel/Kinds" % H),
                        # A few demonstrations, behind the vehicle: they must not stop the run.
                        comp("IntervalActions", interval=HAND_INTERVAL, firstDelay=HAND_FIRST, repeats=HAND_DROPS,
                             onTick=[call("#Hand:HandHelper", "AddStick")]),
                        # Its drops done, it stays in sight ahead of the run, pointing where to tap.
                        comp("ViewAnchor", viewport=[0.74, 0.6],
                             after=HAND_FIRST + HAND_INTERVAL * (HAND_DROPS - 1) + 1)],
               position=[-9, 7, 0], scale=[2.2, 2.2], active=False)
    levels = [l[0] for l in words.LEVELS]
    objects = [
        obj("GameManager", [
            comp("IGameManager", _scoreTable="#%s/ScoreTable" % H,
                 _txtcurentScore="#%s/CurentScore:TextLabel" % H,
                 _txtscoreUdary="#%s/ScoreTable/ScoreUdary:TextLabel" % H,
                 _txtscorePerelomy="#%s/ScoreTable/ScorePerelomy:TextLabel" % H,
                 _txtscoreBodyParts="#%s/ScoreTable/ScoreBodyParts:TextLabel" % H,
                 _txtscoreInFly="#%s/ScoreTable/ScoreInFly:TextLabel" % H,
                 _btnTurn="#%s/BtnTurn" % H, _btnPanel="#%s/BtnPanel" % H, _btnFire="#%s/BtnFire" % H),
            # Right after the game manager: it reads the counters the moment they became the score.
            comp("CrashTally"),
            comp("GameController", onBlood=True),
            player_settings(),
            fatman(),
            accessibility(H + "/SettingsPanel"),
        ]),
        managers,
        localization(),
        obj("Main Camera", [
            comp("Camera", orthographicSize=17, background="#9fd0ea"),
            comp("CameraFollow", damping=0.35, lookAheadFactor=6),
            comp("Vignette"),
            comp("CamEffect", _black="#%s/Black:Image" % H),
            comp("LevelBackdrop", backdrops=["@templates/backdrops/%s" % b for b in
                                             ["meadow", "quarry", "sawmill", "foundry", "downtown",
                                              "military_base", "canyon", "gauntlet", "finale"]],
                 skies=["#9fd0ea", "#c7d6df", "#b8d8c8", "#d8b8a0", "#a8c0e0",
                        "#b9c9c0", "#f0c8a0", "#c0b0b8", "#e8b0a0"]),
        ], tag="MainCamera", position=[0, 2, -10]),
        # The tutorial hand points behind the start: its demonstrations fall where the vehicle has left.
        hand,
        hud(vehicles),
        *kept_objects("scenes/level.json"),
    ]
    return {"name": "Level", "objects": objects}

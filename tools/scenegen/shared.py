"""Pieces both scenes carry: the skin holder with every skin's colours, the settings panel, the
screen's black blink image and the debug overlay."""
from common import obj, comp
from ui import *

SKIN_COLORS = {
    "_maleColor": "#29262b",
    "_hulkColor": "#3d6ea8", "_hulkColor2": "#2f5685", "_hulkPans": "#23355a",
    "_spiderColor": "#f2b233", "_spiderColor2": "#d1931f", "_spiderPans": "#2a2420",
    "_ironColor": "#f5d23a", "_ironColor2": "#d8b62a", "_ironPans": "#2b2b2b",
    "_capColor": "#f4f4f0", "_capColor2": "#d6d6d0", "_capPans": "#d63a2f",
    "_deadColor": "#b5623a", "_deadColor2": "#8f4a2b", "_deadPans": "#2f8f8a",
}
FAT = [("stickChest", "stickChestFat"), ("stickBelly", "stickBellyFat"), ("stickPelvis", "stickPelvisFat"),
       ("stickUpperArm", "stickUpperArmFat"), ("stickForearm", "stickForearmFat"), ("stickThigh", "stickThighFat"),
       ("stickShin", "stickShinFat"), ("stickNeck", "stickNeckFat")]


def player_settings():
    ps = comp("PlayerSettings", _skin=0, **SKIN_COLORS)
    ps.update({
        "_hairHulk": "@templates/skins/roadie_hair", "_spiderEye": "@templates/skins/bee_goggle",
        "_ironHead": "@templates/skins/dummy_head", "_capHead": "@templates/skins/stunt_helmet",
        "_deadEye": "@templates/skins/scrapper_lamp", "_deadHand": "@templates/skins/scrapper_claw",
        "_deadFoot": "@templates/skins/scrapper_boot",
    })
    return ps


def fatman():
    return comp("Fatman", _sp_original=[a for a, _ in FAT], _sp=[b for _, b in FAT])


def on_off(key_on="settings.on", key_off="settings.off"):
    word(key_on, "on", "вкл")
    word(key_off, "off", "выкл")


def settings_panel(root, menu, game_manager, menu_style=None):
    """The settings dialog at `root` (its path), clicking through `menu` (a component with
    PlayClickSound). Sliders save as they move; the switches act at once."""
    p = root + "/Box"
    on_off()
    # Without the style row the panel is shorter: the rows move up so Close stays clear of the last.
    dy = 0 if menu_style else 32
    row_y = [128 + dy, 64 + dy, dy, -64 + dy, -128 + dy, -192 + dy]

    def row_caption(name, key, en, ru, y):
        return label(name, key, en, ru, (-330, y), (300, 50), anchor=(0.5, 0.5), pivot=(0, 0.5), size=28, align="left")

    def slider(name, y, lo, hi, method):
        return obj(name, [rect((140, y), (400, 36)),
                          comp("Slider", minValue=lo, maxValue=hi, onValueChanged=[call("#" + root + ":GameSettings", method)])])

    def switch(name, y, actions, children, extra=()):
        return button(name, "%s/%s" % (p, name), (200, y), (260, 56), [click(menu)] + actions, children=children,
                      extra=extra)

    children = [
        label("Title", "settings.title", "Settings", "Настройки", (0, -20), (600, 60), anchor=(0.5, 1), pivot=(0.5, 1),
              size=44, color=GOLD, shadow=SHADOW),
        row_caption("ZoomCaption", "settings.zoom", "Camera zoom", "Приближение камеры", row_y[0]),
        slider("Zoom", row_y[0], 9, 25, "ChangeCamZoom"),
        row_caption("SlowCaption", "settings.slowmo", "Slow motion", "Замедление", row_y[1]),
        slider("SlowMo", row_y[1], 1, 1.95, "ChangeSlowMo"),
        row_caption("SoundCaption", "settings.sound", "Sound", "Звук", row_y[2]),
        button("Sound", p + "/Sound", (200, row_y[2]), (80, 56), [click(menu), call("#%s/Sound:SoundOptions" % p, "ChangeSound")],
               sprite="ui/buttonRound",
               children=[obj("Icon", [rect((0, 0), (44, 40)), comp("Image", sprite="icon/soundOn", raycastTarget=False)])],
               extra=[comp("SoundOptions", _spOn="icon/soundOn", _spOff="icon/soundOff", img="#%s/Sound/Icon:Image" % p)]),
        row_caption("BloodCaption", "settings.blood", "Blood", "Кровь", row_y[3]),
        switch("Blood", row_y[3], [call("#%s/Blood:BloodBtn" % p, "ChangeSlowMo")],
               [obj("Label", [stretch(), comp("TextLabel", text="on", fontSize=30, color=INK)])],
               extra=[comp("BloodBtn", slowMo=True, onKey="settings.on", offKey="settings.off")]),
        row_caption("FlashCaption", "settings.flash", "Softer flashes", "Мягкие вспышки", row_y[4]),
        switch("Flash", row_y[4], [call(game_manager + ":AccessibilityOptions", "ToggleReducedFlashing")],
               [obj("Label", [stretch(), comp("TextLabel", text="off", fontSize=30, color=INK)])]),
        row_caption("TextCaption", "settings.text", "Text size", "Размер текста", row_y[5]),
        switch("TextSize", row_y[5], [call(game_manager + ":AccessibilityOptions", "NextTextSize")],
               [obj("Label", [stretch(), comp("TextLabel", text="normal", fontSize=30, color=INK)])]),
        button("Close", p + "/Close", (0, 18), (240, 60), [click(menu), call("#" + root + ":Panel", "Hide")],
               anchor=(0.5, 0), pivot=(0.5, 0), children=[caption("common.close", "Close", "Закрыть", 32, CREAM, SHADOW)]),
    ]
    word("settings.textNormal", "normal", "обычный")
    word("settings.textLarge", "large", "крупный")
    word("settings.textLarger", "larger", "крупнее")
    if menu_style:
        children.append(row_caption("StyleCaption", "settings.style", "Menu style", "Оформление меню", 192))
        for i, (en, ru) in enumerate([("Day", "День"), ("Dusk", "Закат"), ("Night", "Ночь")]):
            children.append(button("Style%d" % i, "%s/Style%d" % (p, i), (90 + i * 110, 192), (100, 50),
                                   [click(menu), call(menu.split(":")[0] + ":MainMenu", "ChangeStyle", i),
                                    call(menu_style, "Apply", i)],
                                   children=[caption("settings.style%d" % i, en, ru, 24)]))
    d = dialog(root.split("/")[-1], root, (760, 620 if menu_style else 560), children,
               [click(menu), call("#" + root + ":Panel", "Hide")], priority=10)
    d["components"].append(comp("GameSettings", _sliderCam="#%s/Zoom:Slider" % p, _sliderSlowMo="#%s/SlowMo:Slider" % p))
    return d


def accessibility(root):
    p = root + "/Box"
    return comp("AccessibilityOptions", _flashLabel="#%s/Flash/Label:TextLabel" % p, _sizeLabel="#%s/TextSize/Label:TextLabel" % p)


def black():
    """The full-screen image of the black blink, above everything, never in the way of a touch."""
    return obj("Black", [stretch(), comp("Image", color="#00000000", raycastTarget=False)])


def debug_overlay(root, kind, help_key, help_en, help_ru, top=104):
    """The frame rate (and key help) shown while F3 is on, at the left `top` units from the top: out
    of the way of the driving buttons and the offers at the bottom."""
    return obj("Debug", [
        rect((0, 0), (0, 0), anchor=(0, 0), anchor_max=(1, 1)),
        comp(kind, _fps="#%s/Debug/Panel/Fps:TextLabel" % root, _panel="#%s/Debug/Panel" % root,
             _help="#%s/Debug/Panel/Help:TextLabel" % root),
    ], [obj("Panel", [rect((16, -top), (620, 96), anchor=(0, 1), pivot=(0, 1)), comp("Image", color="#000000a0", raycastTarget=False)], [
        plain("Fps", "FPS: 0.0", (12, -8), (400, 34), anchor=(0, 1), pivot=(0, 1), fsize=24, align="left"),
        label("Help", help_key, help_en, help_ru, (12, 10), (600, 40), anchor=(0, 0), pivot=(0, 0), size=18, align="left"),
    ], active=False)])


def localization():
    return obj("Localization", [comp("LocalizationManager", tags=["EN", "RU"], languageFile="words.xml")])

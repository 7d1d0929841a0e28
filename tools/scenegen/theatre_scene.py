"""The replay theatre's pieces in the scenes: the main menu's list of kept runs (a dialog of rows,
newest first, a page at a time) and the words the theatre's own controls show."""
from common import obj, comp
from ui import *

ROWS = 7


def theatre_words():
    """The theatre draws its controls itself; their words live in words.xml like every other."""
    for key, en, ru in [
        ("theatre.title", "Replay", "Повтор"),
        ("theatre.crash", "Crash", "Авария"),
        ("theatre.seconds", "s", "с"),
        ("theatre.bestMoment", "Best moment", "Лучший момент"),
        ("theatre.firstFracture", "First fracture", "Первый перелом"),
        ("theatre.biggestHit", "Biggest hit", "Сильнейший удар"),
        ("theatre.runCamera", "Run camera", "Камера заезда"),
        ("theatre.freeCamera", "Free camera", "Свободная камера"),
        ("theatre.interface", "Interface", "Интерфейс"),
        ("theatre.winding", "Winding", "Перемотка"),
        ("theatre.clip", "Clip", "Клип"),
        ("theatre.clipFrom", "From here", "Отсюда"),
        ("theatre.clipTo", "To here", "Досюда"),
        ("theatre.saveClip", "Save clip", "Сохранить клип"),
        ("theatre.saved", "Saved to", "Сохранено в"),
        ("theatre.cancelled", "Not saved", "Не сохранено"),
        ("theatre.nothing", "There is no run to replay yet", "Пока нечего повторить"),
    ]:
        word(key, en, ru)


def runs_dialog(m, menu):
    """The kept runs: `m` is the menu canvas's path, `menu` its MainMenu (for the click)."""
    d = m + "/RunsDialog"
    lst = "#%s:KeptRunList" % d
    rows = []
    for r in range(ROWS):
        path = "%s/Box/Row%d" % (d, r)
        rows.append(button("Row%d" % r, path, (0, -84 - r * 60), (800, 54), [click(menu), call(lst, "Play", r)],
                           anchor=(0.5, 1), pivot=(0.5, 1), sprite="ui/card", children=[
            plain("Level", "", (20, 0), (230, 48), anchor=(0, 0.5), pivot=(0, 0.5), fsize=26, color=INK, align="left"),
            plain("Vehicle", "", (250, 0), (150, 48), anchor=(0, 0.5), pivot=(0, 0.5), fsize=24, color=INK, align="left"),
            plain("Score", "", (390, 0), (100, 48), anchor=(0, 0.5), pivot=(0, 0.5), fsize=26, color=INK, align="right"),
            obj("Best", [rect((500, 0), (70, 30), anchor=(0, 0.5), pivot=(0, 0.5)), comp("Image", color="#f5c451", raycastTarget=False)],
                [obj("Label", [stretch(), *text("runs.best", "best", "лучший", size=18, color=INK)])]),
            plain("Date", "", (572, 0), (160, 48), anchor=(0, 0.5), pivot=(0, 0.5), fsize=18, color="#2b2118b0",
                  align="right"),
            icon("Play", "icon/gas", (34, 34), (-24, 0), anchor=(1, 0.5)),
        ]))
    hide = [click(menu), call("#%s:Panel" % d, "Hide")]
    box = [
        label("Title", "runs.title", "Replays", "Повторы", (0, -18), (760, 56), anchor=(0.5, 1), pivot=(0.5, 1), size=42,
              color=GOLD, shadow=SHADOW),
        *rows,
        obj("Empty", [rect((0, 30), (700, 120)), *text("runs.none", "No runs kept yet: play a level!",
                                                        "Сохранённых заездов пока нет: сыграй уровень!", size=30, wrap=True)]),
        button("Newer", d + "/Box/Newer", (40, 24), (170, 60), [click(menu), call(lst, "PrevPage")], anchor=(0, 0),
               pivot=(0, 0), color="#f5ead6", children=[caption("runs.newer", "Newer", "Новее", 26)]),
        plain("Page", "1 / 1", (-110, 24), (140, 60), anchor=(0.5, 0), pivot=(0.5, 0), fsize=24, color=CREAM),
        button("Older", d + "/Box/Older", (60, 24), (170, 60), [click(menu), call(lst, "NextPage")], anchor=(0.5, 0),
               pivot=(0.5, 0), color="#f5ead6", children=[caption("runs.older", "Older", "Старше", 26)]),
        button("Close", d + "/Box/Close", (-40, 24), (200, 60), hide, anchor=(1, 0), pivot=(1, 0),
               children=[caption("common.close", "Close", "Закрыть", 28, CREAM, SHADOW)]),
    ]
    dlg = dialog("RunsDialog", d, (860, 620), box, hide)
    dlg["components"].append(comp("KeptRunList", _rows=["#%s/Box/Row%d" % (d, r) for r in range(ROWS)],
                                  _empty="#%s/Box/Empty:TextLabel" % d, _page="#%s/Box/Page:TextLabel" % d,
                                  _older="#%s/Box/Older" % d, _newer="#%s/Box/Newer" % d))
    return dlg

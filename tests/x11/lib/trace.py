"""Questions about a SKITTRAX_X11_TRACE file, for the X11 test scripts.

  trace.py FILE count EVENT [KEY=VALUE...]   events of that kind (values compared as text)
  trace.py FILE roaches                      "SHOWN HIDDEN": roach windows shown (settled
                                             under cover) and hidden (running or startled)
  trace.py FILE roach-rects                  one "L T R B" line per shown roach window
  trace.py FILE last-draw                    "X Y ICON T" of the last roach sprite drawn
                                             that is still shown (splats left out)
  trace.py FILE under-icon                   roach sprites still shown that the program's
                                             icon on the desktop covers in part
  trace.py FILE roaches-under-icon           hidden roaches whose window the icon overlaps
  trace.py FILE draws-since T [ICON]         sprites drawn after time T (of that icon)
  trace.py FILE draws-outside T W H          sprites drawn after T not wholly inside W x H
  trace.py FILE draws-touching T L T R B     sprites drawn after T with a pixel in that
                                             rectangle
  trace.py FILE last-t                       time of the last event
  trace.py FILE field EVENT FIELD [KEY=VALUE...]  FIELD of the last such event (a list
                                             as its items joined by blanks; "" if none)
  trace.py FILE roach-count                  roach windows that exist
  trace.py FILE exit-errors                  xErrors of the exit event (0 if none)
  trace.py FILE lifetime X Y ICON            ms from the last draw of ICON at X,Y until
                                             its rectangle was erased (-1: not yet)

Every line read is checked against the table of the trace's events and their
fields (platform/core/trace_events.json, the same table the program checks its
lines against): a line that does not fit ends the question with an error.

With --playground, FILE is a SKITTRAX_PLAYGROUND_TRACE file instead (not
checked against that table), and the questions are about its latest dump:

  trace.py --playground FILE count EVENT [KEY=VALUE...]   as above
  trace.py --playground FILE exit-errors                  0: the playground has none
  trace.py --playground FILE dumps           dumps written
  trace.py --playground FILE roach-count     the dump's roach count
  trace.py --playground FILE age             the dump's time since the start (-1: none)
  trace.py --playground FILE settled SLOT    that slot's settled flag
  trace.py --playground FILE rect SLOT       that slot's "L T R B"
  trace.py --playground FILE hidden          "SLOT X Y DX DY CLASS": a settled roach under
                                             an application window, where to grab that
                                             window's caption, a move that uncovers the
                                             roach while the pointer stays on the screen,
                                             and the window's class
  trace.py --playground FILE window CLASS    "L T R B ICONIC" of that window, or nothing
  trace.py --playground FILE seen CLASS      "X Y": a point of its client area on top
  trace.py --playground FILE running [SLOT]  "SLOT X Y": a running roach whose centre lies
                                             on the bare desktop, SLOT first if it does
"""
import json
import os
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "..", "..", "..", "platform", "core", "trace_events.json")
TYPES = {
    "int": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "bool": lambda v: isinstance(v, bool),
    "string": lambda v: isinstance(v, str),
    "rect": lambda v: isinstance(v, list) and len(v) == 4 and all(TYPES["int"](i) for i in v),
    "size": lambda v: isinstance(v, list) and len(v) == 2 and all(TYPES["int"](i) for i in v),
    "strings": lambda v: isinstance(v, list) and all(isinstance(i, str) for i in v),
}
_table = None


def misfit(e):
    """What in the line does not fit the table; None when all does."""
    global _table
    if _table is None:
        with open(TABLE, encoding="utf-8") as f:
            _table = json.load(f)["events"]
    name = e.get("event")
    if name not in _table:
        return f"event {name!r} is not in the trace's table"
    entry = _table[name]
    if entry.get("counted-only"):
        return f"event {name!r} is only ever counted"
    if not TYPES["int"](e.get("t")):
        return "no time"
    fields = {k: v for k, v in e.items() if k not in ("event", "t")}
    if entry.get("counts"):
        bad = [k for k, v in fields.items() if k not in _table or not TYPES["int"](v)]
        return f"{bad[0]!r} is not a count of a known event" if bad else None
    for k, v in fields.items():
        if k not in entry["fields"]:
            return f"field {k!r} is not in the trace's table"
        if not TYPES[entry["fields"][k]["type"]](v):
            return f"field {k!r} is not of type {entry['fields'][k]['type']}"
    for k, f in entry["fields"].items():
        if not f.get("optional") and k not in fields:
            return f"field {k!r} is missing"
    return None


CHECKED = True  # lines are checked against the table (not the playground's)


def events(path):
    # The program writes whole lines, but a reader can still catch one half
    # written: a last line without its newline is not there yet.
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.endswith("\n"):
                break
            line = line.strip()
            if not line:
                continue
            e = json.loads(line)
            if CHECKED:
                why = misfit(e)
                if why:
                    sys.exit(f"trace.py: {path}:{n}: {why}: {line}")
            yield e


def roach_windows(path):
    state = {}
    for e in events(path):
        if e["event"] != "window":
            continue
        if e.get("gone"):
            state.pop(e["handle"], None)
        elif e.get("class") == "RoachClass":
            state[e["handle"]] = e
    return state.values()


def shown_sprites(path):
    """The roach sprites drawn and not yet erased (splats left out), by place."""
    shown = {}
    for e in events(path):
        if e["event"] == "draw" and e["icon"] != "SKTX_SPLAT":
            shown[(e["x"], e["y"])] = e
        elif e["event"] == "erased":
            shown.pop(tuple(e["rect"][:2]), None)
    return shown


def icon_rect(path):
    """Where the program's icon was last shown; an empty rectangle when never."""
    icon = None
    for e in events(path):
        if e["event"] == "shown" and e.get("kind") == "icon":
            icon = e["rect"]
    return icon or (0, 0, 0, 0)


def playground(path, cmd, *args):
    evs = list(events(path))
    dump = next((e for e in reversed(evs) if e["event"] == "dump"), None)
    apps = ("Notepad", "FileManager", "Clock")

    def inside(r, x, y):
        return r[0] <= x < r[2] and r[1] <= y < r[3]

    def centre(r):
        return (r[0] + r[2]) // 2, (r[1] + r[3]) // 2

    def window_at(x, y):
        for w in dump["windows"]:
            if w["visible"] and w["class"] != "RoachClass" and inside(w["rect"], x, y):
                return w
        return None

    if cmd == "dumps":
        print(sum(1 for e in evs if e["event"] == "dump"))
    elif cmd == "roach-count":
        print(dump["roachCount"])
    elif cmd == "age":
        start = next(e for e in evs if e["event"] == "start")
        print(dump["t"] - start["t"] if dump else -1)
    elif cmd == "settled":
        print(dump["slots"][int(args[0])]["settled"])
    elif cmd == "rect":
        print(*dump["slots"][int(args[0])]["rect"])
    elif cmd == "hidden":
        for s in dump["slots"]:
            if s["settled"] != 1:
                continue
            cover = window_at(*centre(s["rect"]))
            if not cover or cover["class"] not in apps:
                continue
            l, t, r, b = cover["rect"]
            gx, gy = (l + r) // 2, t + 12
            if window_at(gx, gy) is not cover:
                continue
            rl, rt, rr, rb = s["rect"]
            for dx, dy in ((0, rb - t + 4), (rr - l + 4, 0), (-(r - rl + 4), 0), (0, -(b - rt + 4))):
                if 0 <= gx + dx < 640 and 0 <= gy + dy < 480:
                    print(s["slot"], gx, gy, dx, dy, cover["class"])
                    return
    elif cmd == "window":
        w = next((w for w in dump["windows"] if w["class"] == args[0]), None)
        if w:
            print(*w["rect"], int(w["iconic"]))
    elif cmd == "seen":
        w = next(w for w in dump["windows"] if w["class"] == args[0])
        l, t, r, b = w["rect"]
        print(next(f"{x} {y}" for y in range(t + 30, b - 6, 8) for x in range(l + 6, r - 6, 8)
                   if window_at(x, y) is w))
    elif cmd == "running":
        order = sorted(dump["slots"], key=lambda s: s["slot"] != int(args[0]) if args else 0)
        for s in order:
            x, y = centre(s["rect"])
            if s["running"] == 1 and window_at(x, y) is None:
                print(s["slot"], x, y)
                break
    else:
        main(path, cmd, *args)


def main(path, cmd, *args):
    if cmd == "count":
        want = dict(a.split("=", 1) for a in args[1:])
        n = sum(1 for e in events(path) if e["event"] == args[0]
                and all(str(e.get(k)).lower() == v.lower() for k, v in want.items()))
        print(n)
    elif cmd == "field":
        want = dict(a.split("=", 1) for a in args[2:])
        found = ""
        for e in events(path):
            if e["event"] == args[0] and all(str(e.get(k)).lower() == v.lower()
                                             for k, v in want.items()):
                v = e.get(args[1], "")
                found = " ".join(str(i) for i in v) if isinstance(v, list) else str(v)
        print(found)
    elif cmd == "roach-count":
        print(len(list(roach_windows(path))))
    elif cmd == "roaches":
        windows = list(roach_windows(path))
        shown = sum(1 for w in windows if w["visible"])
        print(shown, len(windows) - shown)
    elif cmd == "roach-rects":
        for w in roach_windows(path):
            if w["visible"]:
                print(*w["rect"])
    elif cmd == "last-draw":
        shown = shown_sprites(path)
        last = max(shown.values(), key=lambda e: e["t"], default=None)
        print(*(last["x"], last["y"], last["icon"], last["t"]) if last else "")
    elif cmd == "under-icon":
        l, t, r, b = icon_rect(path)
        print(sum(1 for e in shown_sprites(path).values()
                  if e["x"] < r and l < e["x"] + 32 and e["y"] < b and t < e["y"] + 32))
    elif cmd == "roaches-under-icon":  # hidden roaches whose window the icon overlaps
        l, t, r, b = icon_rect(path)
        print(sum(1 for w in roach_windows(path) if w["visible"]
                  and w["rect"][0] < r and l < w["rect"][2] and w["rect"][1] < b and t < w["rect"][3]))
    elif cmd == "draws-since":
        t = int(args[0])
        icon = args[1] if len(args) > 1 else None
        print(sum(1 for e in events(path) if e["event"] == "draw" and e["t"] > t
                  and (icon is None or e["icon"] == icon)))
    elif cmd == "draws-outside":  # T W H: sprites drawn after T not wholly inside W x H
        t, w, h = (int(a) for a in args[:3])
        print(sum(1 for e in events(path) if e["event"] == "draw" and e["t"] > t
                  and not (0 <= e["x"] and e["x"] + 32 <= w and 0 <= e["y"] and e["y"] + 32 <= h)))
    elif cmd == "draws-touching":  # T L T R B: sprites drawn after T with a pixel in it
        t, l, top, r, b = (int(a) for a in args[:5])
        print(sum(1 for e in events(path) if e["event"] == "draw" and e["t"] > t
                  and e["x"] < r and l < e["x"] + 32 and e["y"] < b and top < e["y"] + 32))
    elif cmd == "last-t":
        t = 0
        for e in events(path):
            t = e["t"]
        print(t)
    elif cmd == "exit-errors":
        n = 0
        for e in events(path):
            if e["event"] == "exit":
                n = e.get("xErrors", 0)
        print(n)
    elif cmd == "lifetime":
        x, y, icon = int(args[0]), int(args[1]), args[2]
        drawn, gone = None, -1
        for e in events(path):
            if e["event"] == "draw" and (e["x"], e["y"], e["icon"]) == (x, y, icon):
                drawn, gone = e["t"], -1
            elif e["event"] == "erased" and drawn is not None and e["rect"][:2] == [x, y]:
                gone = e["t"] - drawn
        print(gone)
    else:
        sys.exit("trace.py: unknown command " + cmd)


if __name__ == "__main__":
    if sys.argv[1] == "--playground":
        CHECKED = False
        playground(*sys.argv[2:])
    else:
        main(*sys.argv[1:])

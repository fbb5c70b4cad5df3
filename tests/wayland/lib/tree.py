"""Questions about sway's window tree (swaymsg -r -t get_tree on stdin).

  tree.py rect NAME     "X Y W H" of the window whose app_id, X class or title
                        is NAME, its title bar included; nothing if none
  tree.py surface NAME  "X Y W H" of that window's own surface, without the
                        title bar and border sway draws around it
  tree.py pid NAME      the process id of that window's client
  tree.py floating NAME "floating" or "tiled"
  tree.py focused       the app_id, X class or title of the focused window
"""
import json
import sys


def windows(node):
    if node.get("type") in ("con", "floating_con") and not node.get("nodes") \
            and ("app_id" in node or "window_properties" in node):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


def names(w):
    return {w.get("app_id"), (w.get("window_properties") or {}).get("class"), w.get("name")}


def main(argv):
    tree = json.load(sys.stdin)
    if argv[1] == "rect":
        for w in windows(tree):
            if argv[2] in names(w):
                r, deco = w["rect"], w.get("deco_rect", {}).get("height", 0)
                print(r["x"], r["y"] - deco, r["width"], r["height"] + deco)
                return
    elif argv[1] in ("surface", "pid", "floating"):
        for w in windows(tree):
            if argv[2] in names(w):
                r, s = w["rect"], w["window_rect"]
                if argv[1] == "pid":
                    print(w.get("pid", ""))
                elif argv[1] == "floating":
                    print("floating" if w["type"] == "floating_con" else "tiled")
                else:
                    print(r["x"] + s["x"], r["y"] + s["y"], s["width"], s["height"])
                return
    elif argv[1] == "focused":
        for w in windows(tree):
            if w.get("focused"):
                print(w.get("app_id") or (w.get("window_properties") or {}).get("class") or w.get("name"))
                return
    else:
        sys.exit(f"unknown question {argv[1]}")


if __name__ == "__main__":
    main(sys.argv)

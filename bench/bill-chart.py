#!/usr/bin/env python3
"""Draws the bill of the saver on each display server as an SVG chart, from the figures the
measurements added to one file (bench/measuring.py write_figures): bill-chart.py FIGURES OUT.svg.

One group of bars per output (its pixels, and its scale where it has one), one bar per display
server: the program's own CPU and the server's beside it, stacked, for `tavik /s`, with the
floor (an idle client waking every 20 ms) as a thin bar under it. X11 has no scale: its figures at
a size stand in every group of that many pixels.
"""

import json
import sys
from html import escape

SYSTEMS = ["x11", "sway", "weston", "kwin"]
NAMES = {"x11": "X11 (Xvfb)", "sway": "sway", "weston": "weston", "kwin": "KWin"}
OWN, SERVER, FLOOR = "#2b5d8a", "#e08a2c", "#9a9a9a"
LEFT, BAR, GAP, GROUP_GAP, WIDTH = 150, 18, 8, 34, 760


def read(path):
    bills = {}
    with open(path) as figures:
        for line in figures:
            f = json.loads(line)
            key = (f["system"], f["size"], float(f["scale"]))
            bills.setdefault(key, {})[f["program"]] = (f["own"], f["server"])
    return bills


def groups_of(bills):
    """The outputs measured on Wayland, or on X11 alone where nothing else was, in order."""
    outputs = sorted({(size, scale) for system, size, scale in bills if system != "x11"} or
                     {(size, scale) for _, size, scale in bills},
                     key=lambda o: (int(o[0].split("x")[0]), o[1]))
    for size, scale in outputs:
        rows = []
        for system in SYSTEMS:
            bill = bills.get((system, size, scale)) or (
                bills.get((system, size, 1.0)) if system == "x11" else None)
            if bill and "saver" in bill:
                rows.append((system, bill))
        yield f"{size}" + (f" at scale {scale:g}" if scale != 1 else ""), rows


def draw(groups, out):
    most = max((sum(bill["saver"]) for _, rows in groups for _, bill in rows), default=1)
    per_ms = (WIDTH - LEFT - 130) / most
    parts, y = [], 40
    parts.append(f'<text x="{LEFT}" y="22" font-size="14" font-weight="bold">CPU of '
                 "`tavik /s`, in ms a second: the program and its display server</text>")
    for title, rows in groups:
        parts.append(f'<text x="8" y="{y + 12}" font-size="13" font-weight="bold">'
                     f"{escape(title)}</text>")
        y += 20
        for system, bill in rows:
            own, server = bill["saver"]
            x = LEFT
            parts.append(f'<text x="{LEFT - 8}" y="{y + 13}" font-size="12" '
                         f'text-anchor="end">{escape(NAMES[system])}</text>')
            for value, colour in ((own, OWN), (server, SERVER)):
                w = max(value, 0) * per_ms
                parts.append(f'<rect x="{x:.1f}" y="{y}" width="{w:.1f}" height="{BAR}" '
                             f'fill="{colour}"/>')
                x += w
            parts.append(f'<text x="{x + 6:.1f}" y="{y + 13}" font-size="12">'
                         f"{own:.0f} + {server:.0f} = {own + server:.0f}</text>")
            if "floor" in bill:
                w = max(sum(bill["floor"]), 0) * per_ms
                parts.append(f'<rect x="{LEFT}" y="{y + BAR + 1}" width="{w:.1f}" height="4" '
                             f'fill="{FLOOR}"/>')
            y += BAR + GAP
        y += GROUP_GAP - GAP
    legend = [("the program", OWN), ("its display server", SERVER),
              ("the floor: an idle client waking every 20 ms, program and server", FLOOR)]
    x = 8
    for label, colour in legend:
        parts.append(f'<rect x="{x}" y="{y}" width="12" height="12" fill="{colour}"/>'
                     f'<text x="{x + 16}" y="{y + 11}" font-size="12">{escape(label)}</text>')
        x += 24 + 7 * len(label)
    height = y + 24
    with open(out, "w") as svg:
        svg.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
                  f'font-family="sans-serif"><rect width="100%" height="100%" fill="white"/>'
                  + "".join(parts) + "</svg>\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: bill-chart.py FIGURES OUT.svg")
    draw(list(groups_of(read(sys.argv[1]))), sys.argv[2])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the Linux program `tavik`, its benchmark builds and three of XScreenSaver's hacks side by
side under one Xvfb and prints what each costs.

Started by bench/measure-native.sh, which builds the programs and brings up Xvfb; this script
only runs and measures (bench/measuring.py).
"""

import argparse
import os

from measuring import (CHANGED, FLOOR_CAPTION, REQUESTS, SAVER_CAPTION, SENT, Program,
                       log_files, log_sources, logged_figures, median_cpu, median_or_nan,
                       note_presents, note_ticks, per_frame, print_goals, print_heading,
                       print_table, run_once, short_path, take_turns, tick_figures,
                       write_figures)

HACKS = "/usr/libexec/xscreensaver"
PROGRAM, XVFB = 0, 1


def run_on_x11(program, seconds, settle, size, xvfb):
    with log_files("ticks", "presents") as (tick_log, present_log):
        env = dict(os.environ)
        env.pop("XSCREENSAVER_WINDOW", None)
        env.update(program.env)
        env["TAVIK_TICK_LOG"] = tick_log
        env["TAVIK_PRESENT_LOG"] = present_log
        # What the backends of older builds read; no build has both logs.
        env["TAVIK_X11_PRESENT_LOG"] = present_log
        t0, t1 = run_once(program, program.command, env, seconds, settle, size, [xvfb])
        if program.logs_ticks:
            note_ticks(program, tick_log, t0, t1)
        note_presents(program, present_log, t0, t1)


def programs_for(build, variants, compare):
    saver = Program("saver", "tavik /s", [f"{build}/tavik", "/s"], SAVER_CAPTION)
    ticks = Program("ticks", "tavik, tick-logging copy", [f"{build}/bench/tavik-ticks", "/s"],
                    SAVER_CAPTION, logs_ticks=True)
    literal = Program("literal", "literal frame (LineTo per column)",
                      [f"{build}/bench/tavik-literal", "/s"], SAVER_CAPTION, logs_ticks=True)
    floor = Program("floor", "floor (empty 20 ms timer)", [f"{build}/bench/tavik-floor"],
                    FLOOR_CAPTION, logs_ticks=True)
    hacks = [Program(name, f"{name} --root", [f"{HACKS}/{name}", "--root"])
             for name in ("helix", "wander", "qix")]
    # The same program with the backend told otherwise through its environment, for what a
    # setting is worth in the same run; and other builds of it, for what a change is worth.
    others = []
    for i, variant in enumerate(variants):
        settings = dict(item.split("=", 1) for item in variant.split(","))
        others.append(Program(f"variant{i}", "tavik /s, " + variant, [f"{build}/tavik", "/s"],
                              SAVER_CAPTION, env=settings))
    for i, path in enumerate(compare):
        others.append(Program(f"compare{i}", "compare: " + short_path(path), [path, "/s"],
                              SAVER_CAPTION))
    return saver, ticks, literal, floor, hacks, others


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--xvfb-pid", type=int, required=True)
    parser.add_argument("--size", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float,
                        help="seconds between the window covering the screen and the measurement;"
                             " by default until the landscape has crossed the screen once")
    parser.add_argument("--variant", action="append", default=[],
                        help="tavik /s once more with these NAME=VALUE,... in its environment")
    parser.add_argument("--compare", action="append", default=[],
                        help="another build of tavik to run alongside, as `PATH /s`")
    parser.add_argument("--only", help="run only these programs (keys, comma-separated)")
    parser.add_argument("--figures", help="a file the figures are added to, for the chart")
    options = parser.parse_args()
    size = tuple(int(v) for v in options.size.split("x"))
    if options.settle is None:
        # The saver starts with a flat line that moves 8 columns a frame at 50 frames a second:
        # only once the landscape has crossed the whole width does a frame cost what it always
        # will.
        options.settle = size[0] / 8 / 50 + 1.0

    saver, ticks, literal, floor, hacks, others = programs_for(options.build, options.variant,
                                                               options.compare)
    programs = [saver, ticks, literal, floor, *hacks, *others]
    if options.only:
        keys = options.only.split(",")
        programs = [p for p in programs if p.key in keys]
    load_before = os.getloadavg()
    take_turns(programs, options.rounds,
               lambda program: run_on_x11(program, options.seconds, options.settle, size,
                                          options.xvfb_pid),
               label=f"{options.size} ")
    ticks_of, presents_of = log_sources(programs, ticks)
    report(options, programs, load_before, ticks_of, presents_of)
    report_goals(options, saver, ticks, floor, [hack for hack in hacks if ran(hack)],
                 presents_of.get(saver, saver).presents)
    write_figures(options.figures, "x11", options.size, 1, programs, XVFB)


def ran(program):
    return bool(program.cpu)


def total(program):
    return median_cpu(program, [PROGRAM, XVFB])


def report(options, programs, load_before, ticks_of, presents_of):
    print_heading(
        f"Native `tavik` on Xvfb at {options.size}: {options.rounds} rounds of "
        f"{options.seconds:g} s each, programs alternating; medians over the rounds.",
        load_before,
        "CPU in ms per second: the program's and the X server's apart, and their sum. "
        "Pixels per frame: as the backend counted them.")
    columns = [("program", 44, ""), ("prog", 6, ".1f"), ("Xvfb", 6, ".1f"), ("total", 6, ".1f"),
               ("ticks/s", 8, ".2f"), ("med ms", 7, ".2f"), ("p99 ms", 7, ".2f"),
               ("B/tick", 7, ".1f"), ("req/fr", 7, ".1f"), ("changed", 8, ".0f"),
               ("sent", 8, ".0f"), ("sent/ch", 7, ".2f"), ("gone ms", 8, ".1f")]
    rows = []
    for program in programs:
        label, (rate, med, p99, allocated), presents = logged_figures(program, ticks_of,
                                                                      presents_of)
        changed = per_frame(presents, CHANGED)
        sent = per_frame(presents, SENT)
        rows.append([label, median_cpu(program, [PROGRAM]), median_cpu(program, [XVFB]),
                     total(program), rate, med, p99, allocated, per_frame(presents, REQUESTS),
                     changed, sent, sent / changed if changed else float("nan"),
                     median_or_nan(program.gone)])
    print_table(columns, rows)
    print("* ticks and allocations, and presents where it logs none, from the tick-logging copy: "
          "`tavik` carries no log.")
    print()


def report_goals(options, saver, ticks, floor, hacks, presents):
    if not (ran(saver) and ran(ticks) and ran(floor)):
        return  # the ratios and goals need tavik, its tick-logging copy and the floor
    ratios = [f"tavik/floor {total(saver) / total(floor):.2f}"]
    ratios += [f"tavik/{hack.key} {total(saver) / total(hack):.2f}" for hack in hacks]
    print("CPU, program + X server: " + "   ".join(ratios))
    print()

    own = median_cpu(saver, [PROGRAM]) - median_cpu(floor, [PROGRAM])
    server = median_cpu(saver, [XVFB])
    print(f"tavik's program beyond the floor's: {own:.1f} ms/s; the X server for tavik: "
          f"{server:.1f} ms/s")
    print()

    rate, _, p99, allocated = tick_figures(ticks)
    goals = [("CPU of the program beyond the floor's <= the X server's for it", own <= server)]
    goals += [(f"CPU below {hack.key}'s", total(saver) < total(hack)) for hack in hacks]
    goals += [
        ("pixels sent per frame = pixels changed",
         per_frame(presents, SENT) == per_frame(presents, CHANGED)),
        ("ticks within 2% of 50 per second", abs(rate - 50) <= 1.0),
        ("p99 tick interval <= 25 ms", p99 <= 25),
        ("zero bytes allocated per tick", allocated == 0),
        ("input to window gone, median <= 50 ms", median_or_nan(saver.gone) <= 50),
    ]
    print_goals(goals)


if __name__ == "__main__":
    main()

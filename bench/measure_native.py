#!/usr/bin/env python3
"""Runs the Linux program `tavik`, its benchmark builds and three of XScreenSaver's hacks side by
side under one Xvfb and prints what each costs.

Started by bench/measure-native.sh, which builds the programs and brings up Xvfb; this script
only runs and measures. The programs take turns, several rounds each, in an order that rotates
from round to round, so that whatever else the machine does weighs on all of them alike.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import (FLOOR_CAPTION, SAVER_CAPTION, cpu_seconds, percentile,  # noqa: E402
                     press_key_and_wait, read_ticks, short_path, wait_full_screen)

HACKS = "/usr/libexec/xscreensaver"


class Program:
    def __init__(self, key, label, command, caption=None, logs_ticks=False, env=None):
        self.key = key
        self.label = label
        self.command = command
        self.caption = caption  # None: a hack drawing on the root window, which input never ends
        self.logs_ticks = logs_ticks
        self.env = env or {}
        self.cpu = []  # (program, X server) seconds of CPU per second, one per round
        self.intervals = []  # tick intervals in ms, all rounds
        self.rates = []  # ticks per second, one per round
        self.allocated = []  # bytes allocated per tick, one per round
        self.presents = []  # (requests, examined, changed, sent) per present, all rounds
        self.gone = []  # ms from the key to the window's unmapping


def present_records(path, t0, t1):
    """The backend's present log (forms/x11/PresentLog.h) inside the measured seconds."""
    try:
        with open(path) as f:
            rows = [[int(v) for v in line.split()] for line in f if line.strip()]
    except OSError:
        return []
    return [row[1:] for row in rows if t0 * 1e6 <= row[0] <= t1 * 1e6]


def run_once(program, seconds, settle, size, xvfb):
    tick_log = tempfile.NamedTemporaryFile(prefix="tavik-ticks-", suffix=".txt", delete=False)
    present_log = tempfile.NamedTemporaryFile(prefix="tavik-presents-", suffix=".txt",
                                              delete=False)
    tick_log.close()
    present_log.close()
    env = dict(os.environ)
    env.pop("XSCREENSAVER_WINDOW", None)
    env.update(program.env)
    env["TAVIK_TICK_LOG"] = tick_log.name
    env["TAVIK_X11_PRESENT_LOG"] = present_log.name
    process = subprocess.Popen(program.command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = None
    if program.caption is not None:
        window = wait_full_screen(program, process, size)
    time.sleep(settle)

    t0 = time.monotonic()
    c0 = (cpu_seconds(process.pid), cpu_seconds(xvfb))
    time.sleep(seconds)
    c1 = (cpu_seconds(process.pid), cpu_seconds(xvfb))
    t1 = time.monotonic()
    program.cpu.append(tuple((b - a) / (t1 - t0) for a, b in zip(c0, c1)))

    if window is not None:
        gone, _ = press_key_and_wait(window, process)
        program.gone.append(gone)
    else:
        process.terminate()
        process.wait()

    if program.logs_ticks:
        inside = [t for t in read_ticks(tick_log.name) if t0 * 1e6 <= t[0] <= t1 * 1e6]
        if len(inside) < 2:
            sys.exit(f"{program.label}: its tick log does not cover the measurement")
        times = [t[0] for t in inside]
        program.rates.append((len(times) - 1) / ((times[-1] - times[0]) / 1e6))
        program.intervals += [(b - a) / 1000 for a, b in zip(times, times[1:])]
        program.allocated.append((inside[-1][1] - inside[0][1]) / (len(inside) - 1))
    program.presents += present_records(present_log.name, t0, t1)
    os.unlink(tick_log.name)
    os.unlink(present_log.name)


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
    options = parser.parse_args()
    size = tuple(int(v) for v in options.size.split("x"))
    if options.settle is None:
        # The saver starts with a flat line that moves 8 columns a frame at 50 frames a second:
        # only once the landscape has crossed the whole width does a frame cost what it always
        # will.
        options.settle = size[0] / 8 / 50 + 1.0

    saver, ticks, literal, floor, hacks, others = programs_for(options.build, options.variant, options.compare)
    programs = [saver, ticks, literal, floor, *hacks, *others]
    if options.only:
        keys = options.only.split(",")
        programs = [p for p in programs if p.key in keys]
    load_before = os.getloadavg()
    for r in range(options.rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for program in order:
            print(f"{options.size} round {r + 1}/{options.rounds}: {program.label} ...",
                  file=sys.stderr, flush=True)
            run_once(program, options.seconds, options.settle, size, options.xvfb_pid)
    report(options, programs, load_before, saver, ticks, floor, hacks)


def ran(program):
    return bool(program.cpu)


def median_cpu(program, part=None):
    if part is None:
        return statistics.median(c[0] + c[1] for c in program.cpu) * 1000
    return statistics.median(c[part] for c in program.cpu) * 1000


def per_frame(program, field):
    if not program.presents:
        return float("nan")
    return statistics.mean(p[field] for p in program.presents)


def report(options, programs, load_before, saver, ticks, floor, hacks):
    # The real program logs no ticks; its rows show the tick-logging copy's, marked.
    tick_source = {p: (p if p.logs_ticks else ticks) for p in programs if p.caption is not None}
    hacks = [hack for hack in hacks if ran(hack)]
    print()
    print(f"Native `tavik` on Xvfb at {options.size}: {options.rounds} rounds of "
          f"{options.seconds:g} s each, programs alternating; medians over the rounds.")
    print(f"{os.cpu_count()} CPUs; load average {load_before[0]:.2f} before, "
          f"{os.getloadavg()[0]:.2f} after.")
    print("CPU in ms per second: the program's and the X server's apart, and their sum. "
          "Pixels per frame: as the backend counted them.")
    print()
    header = (f"{'program':44} {'prog':>6} {'Xvfb':>6} {'total':>6} {'ticks/s':>8} "
              f"{'med ms':>7} {'p99 ms':>7} {'B/tick':>7} {'req/fr':>7} {'changed':>8} "
              f"{'sent':>8} {'sent/ch':>7} {'gone ms':>8}")
    print(header)
    print("-" * len(header))
    nan = float("nan")
    for program in programs:
        source = tick_source.get(program)
        has_ticks = source is not None and source.rates
        rate = statistics.median(source.rates) if has_ticks else nan
        med = statistics.median(source.intervals) if has_ticks else nan
        p99 = percentile(source.intervals, 0.99) if has_ticks else nan
        allocated = max(source.allocated) if has_ticks else nan
        changed = per_frame(program, 2)
        sent = per_frame(program, 3)
        gone = [g for g in program.gone if g is not None]
        label = program.label + (" *" if source is not None and source is not program else "")
        print(f"{label:44} {median_cpu(program, 0):6.1f} {median_cpu(program, 1):6.1f} "
              f"{median_cpu(program):6.1f} {rate:8.2f} {med:7.2f} {p99:7.2f} {allocated:7.1f} "
              f"{per_frame(program, 0):7.1f} {changed:8.0f} {sent:8.0f} "
              f"{sent / changed if changed else nan:7.2f} "
              f"{statistics.median(gone) if gone else nan:8.1f}")
    print("* ticks and allocations from the tick-logging copy: `tavik` carries no log.")
    print()

    if not (ran(saver) and ran(ticks) and ran(floor)):
        return  # the ratios and goals need tavik, its tick-logging copy and the floor
    total = median_cpu(saver)
    ratios = [f"tavik/floor {total / median_cpu(floor):.2f}"]
    ratios += [f"tavik/{hack.key} {total / median_cpu(hack):.2f}" for hack in hacks]
    print("CPU, program + X server: " + "   ".join(ratios))
    print()

    wide = options.size == "3840x2160"
    floor_goal = 2.5 if wide else 2.0
    rate = statistics.median(ticks.rates)
    p99 = percentile(ticks.intervals, 0.99)
    gone = statistics.median(g for g in saver.gone if g is not None)
    sent_ratio = per_frame(saver, 3) / per_frame(saver, 2)
    goals = [(f"CPU tavik/floor <= {floor_goal:g}", total <= floor_goal * median_cpu(floor))]
    if not wide:
        goals += [(f"CPU below {hack.key}'s", total < median_cpu(hack)) for hack in hacks]
    goals += [
        ("pixels sent per frame <= 4 x pixels changed", sent_ratio <= 4),
        ("ticks within 2% of 50 per second", abs(rate - 50) <= 1.0),
        ("p99 tick interval <= 25 ms", p99 <= 25),
        ("zero bytes allocated per tick", max(ticks.allocated) == 0),
        ("input to window gone, median <= 50 ms", gone <= 50),
    ]
    for name, met in goals:
        print(f"  {'met    ' if met else 'NOT met'}  {name}")


if __name__ == "__main__":
    main()

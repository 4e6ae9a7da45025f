#!/usr/bin/env python3
"""Runs the Linux program `tavik`, its tick-logging copy and the floor in turns on one headless
compositor (sway or weston) and prints what each costs, the compositor's part apart, and what a
frame commits against what it changes.

Started by bench/measure-wayland.sh, which builds the programs and brings up the compositor; this
script only runs and measures (bench/measuring.py), the programs as the compositor's user.
"""

import argparse
import grp
import os
import pwd
import subprocess
import sys
import time

from measuring import (CHANGED, FLOOR_CAPTION, REQUESTS, SAVER_CAPTION, SENT, Program,
                       log_files, log_sources, logged_figures, measure_cpu, median_cpu,
                       note_presents, note_ticks, print_heading, print_table, take_turns,
                       write_figures)

PROGRAM, COMPOSITOR = 0, 1


def programs_for(build):
    saver = Program("saver", "tavik /s", [f"{build}/tavik", "/s"], SAVER_CAPTION)
    ticks = Program("ticks", "tavik, tick-logging copy", [f"{build}/bench/tavik-ticks", "/s"],
                    SAVER_CAPTION, logs_ticks=True)
    floor = Program("floor", "floor (empty 20 ms timer)", [f"{build}/bench/tavik-floor"],
                    FLOOR_CAPTION, logs_ticks=True)
    return saver, ticks, floor


def last_lines(path, count=5):
    with open(path, errors="replace") as f:
        return "".join(f.readlines()[-count:]).strip()


def end_with_signal(program, process, errors):
    """SIGTERM asks the program to close, as an idle daemon's end of the session would; it
    closes its window, writes its logs and ends with status 0."""
    process.terminate()
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        sys.exit(f"{program.label} did not end within 10 s of SIGTERM")
    if status != 0:
        sys.exit(f"{program.label} ended with status {status} on SIGTERM: {last_lines(errors)}")


def as_owner(owner):
    """What starts a process as the compositor's user ("USER:GROUP", without other groups), and
    lets it write to a file; nothing to do when there is none (the measurement's own user)."""
    if not owner:
        return {}, lambda path: None
    user, group = owner.split(":")
    ids = pwd.getpwnam(user).pw_uid, grp.getgrnam(group).gr_gid
    return dict(user=user, group=group, extra_groups=[]), lambda path: os.chown(path, *ids)


def run_on_wayland(program, seconds, settle, compositor, owner):
    """One run: the program starts, draws for settle seconds, is measured for the given seconds
    and ends. The compositor tells a client nothing of what it shows, so readiness is the
    settling time alone; a program that could not open its window has ended by then."""
    start_as, give = as_owner(owner)
    with log_files("ticks", "presents", "errors") as (tick_log, present_log, errors):
        for path in (tick_log, present_log):
            give(path)
        env = dict(os.environ, TAVIK_DISPLAY="wayland", TAVIK_TICK_LOG=tick_log,
                   TAVIK_PRESENT_LOG=present_log)
        with open(errors, "w") as error_file:
            process = subprocess.Popen(program.command, env=env, stdout=subprocess.DEVNULL,
                                       stderr=error_file, **start_as)
        try:
            time.sleep(settle)
            if process.poll() is not None:
                sys.exit(f"{program.label} ended with status {process.returncode} before the "
                         f"measurement: {last_lines(errors)}")
            t0, t1 = measure_cpu(program, [process.pid, compositor], seconds)
            end_with_signal(program, process, errors)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        if program.logs_ticks:
            note_ticks(program, tick_log, t0, t1)
        note_presents(program, present_log, t0, t1)


def per_changed_frame(presents, field):
    """A field's sum over the frames that changed pixels: what a commit held back sends later is
    logged apart, with no pixels changed."""
    frames = sum(1 for p in presents if p[CHANGED] > 0)
    return sum(p[field] for p in presents) / frames if frames else float("nan")


def held_back(presents):
    """The share of the frames whose commit waited for the compositor (its last frame not yet
    shown, or no buffer free): their damage goes out with a later commit."""
    changing = [p for p in presents if p[CHANGED] > 0]
    return sum(1 for p in changing if p[SENT] == 0) / len(changing) if changing else float("nan")


def report(options, programs, load_before, ticks_of, presents_of):
    print_heading(
        f"Native `tavik` on a headless {options.compositor} at {options.size}"
        f"{f' (scale {options.scale:g})' if options.scale != 1 else ''}: {options.rounds} rounds of "
        f"{options.seconds:g} s each, programs alternating; medians over the rounds.",
        load_before,
        f"CPU in ms per second: the program's and {options.compositor}'s apart, and their sum. "
        "Pixels per frame, in the buffer's: "
        "as the Wayland backend counted them; committed = damaged in the commit.")
    columns = [("program", 30, ""), ("prog", 6, ".1f"), (options.compositor[:6], 6, ".1f"),
               ("total", 6, ".1f"), ("ticks/s", 8, ".2f"), ("med ms", 7, ".2f"),
               ("p99 ms", 7, ".2f"), ("B/tick", 7, ".1f"), ("rects/fr", 8, ".1f"),
               ("changed", 8, ".0f"), ("committed", 9, ".0f"), ("com/ch", 7, ".2f"),
               ("held", 6, ".1%")]
    rows = []
    for program in programs:
        label, (rate, med, p99, allocated), presents = logged_figures(program, ticks_of,
                                                                      presents_of)
        changed = per_changed_frame(presents, CHANGED)
        committed = per_changed_frame(presents, SENT)
        rows.append([label, median_cpu(program, [PROGRAM]), median_cpu(program, [COMPOSITOR]),
                     median_cpu(program, [PROGRAM, COMPOSITOR]), rate, med, p99, allocated,
                     per_changed_frame(presents, REQUESTS), changed, committed,
                     committed / changed if changed else float("nan"), held_back(presents)])
    print_table(columns, rows)
    print("* ticks and allocations, and presents, from the tick-logging copy: `tavik` carries no "
          "log.")
    print()


def report_ratios(options, saver, floor):
    if not (saver.cpu and floor.cpu):
        return
    both = [PROGRAM, COMPOSITOR]
    total = median_cpu(saver, both)
    print(f"CPU, program + {options.compositor}: tavik/floor "
          f"{total / median_cpu(floor, both):.2f}; "
          f"tavik beyond the floor {total - median_cpu(floor, both):.1f} ms/s, "
          f"{options.compositor}'s share of tavik's total "
          f"{median_cpu(saver, [COMPOSITOR]) / total:.0%}")
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--compositor", required=True, help="its name, for the report")
    parser.add_argument("--compositor-pid", type=int, required=True)
    parser.add_argument("--owner", help="USER:GROUP to run the programs as, the compositor's")
    parser.add_argument("--size", required=True, help="the output's pixels, WxH")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--only", help="run only these programs (keys, comma-separated)")
    parser.add_argument("--figures", help="a file the figures are added to, for the chart")
    options = parser.parse_args()
    width = int(options.size.split("x")[0])
    # The saver starts with a flat line that moves 8 columns a frame at 50 frames a second: only
    # once the landscape has crossed the whole width does a frame cost what it always will.
    settle = width / 8 / 50 + 1.0

    saver, ticks, floor = programs_for(options.build)
    programs = [saver, ticks, floor]
    if options.only:
        keys = options.only.split(",")
        programs = [p for p in programs if p.key in keys]
    load_before = os.getloadavg()
    take_turns(programs, options.rounds,
               lambda program: run_on_wayland(program, options.seconds, settle,
                                              options.compositor_pid, options.owner),
               label=f"{options.compositor} {options.size} ")
    ticks_of, presents_of = log_sources(programs, ticks)
    report(options, programs, load_before, ticks_of, presents_of)
    report_ratios(options, saver, floor)
    write_figures(options.figures, options.compositor, options.size, options.scale, programs,
                  COMPOSITOR)


if __name__ == "__main__":
    main()

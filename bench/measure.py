#!/usr/bin/env python3
"""Runs Tavik.scr and its benchmark builds side by side under Wine and prints what each costs.

Started by bench/measure.sh, which builds the programs and brings up Xvfb, the Wine prefix and
its wineserver; this script only runs and measures (bench/measuring.py).
"""

import argparse
import os
import subprocess
import sys

from measuring import (FLOOR_CAPTION, SAVER_CAPTION, Program, log_files, median_cpu,
                       median_or_nan, note_ticks, print_goals, print_heading, print_table,
                       run_once, short_path, take_turns, tick_figures)

PROGRAM, WINESERVER, XVFB = 0, 1, 2


def find_wineserver(prefix):
    """The wineserver serving this prefix (there may be others on the machine)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if not f.read().strip().startswith("wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=" + prefix).encode() in env:
            return int(entry)
    sys.exit("no wineserver runs for " + prefix)


def run_under_wine(program, seconds, settle, size, wineserver, xvfb):
    with log_files("ticks") as (tick_log,):
        env = dict(os.environ)
        if program.logs_ticks:
            # Wine hands the variable on to the Windows program; the path is a Unix one, which
            # the program opens through Wine's Z: drive.
            env["TAVIK_TICK_LOG"] = "Z:" + tick_log.replace("/", "\\")
        t0, t1 = run_once(program, ["wine", *program.command], env, seconds, settle, size,
                          [wineserver, xvfb])
        # Wine's performance counter is the Linux monotonic clock: the ticks inside the CPU
        # window are the ones counted.
        if program.logs_ticks:
            note_ticks(program, tick_log, t0, t1)


def imports_of(path, objdump):
    result = subprocess.run([objdump, "-p", path], capture_output=True, text=True)
    return sorted(line.split(":", 1)[1].strip() for line in result.stdout.splitlines()
                  if "DLL Name:" in line)


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "comctl32.dll", "version.dll", "ole32.dll"}


def programs_for(build, compare):
    saver = Program("saver", "Tavik.scr /s", [f"{build}/Tavik.scr", "/s"], SAVER_CAPTION)
    ticks = Program("ticks", "saver, tick-logging copy", [f"{build}/bench/TavikTicks.scr", "/s"],
                    SAVER_CAPTION, logs_ticks=True)
    literal = Program("literal", "literal frame (LineTo per column)",
                      [f"{build}/bench/TavikLiteral.scr", "/s"], SAVER_CAPTION, logs_ticks=True)
    floor = Program("floor", "floor (empty 20 ms timer)", [f"{build}/bench/TavikFloor.exe"],
                    FLOOR_CAPTION, logs_ticks=True)
    # Other builds of the saver (an earlier commit, say) for a change's effect in the same run.
    # They log no ticks; their rows show the tick-logging copy's, like Tavik.scr's.
    others = [Program(f"other{i}", "compare: " + short_path(path), [path, "/s"], SAVER_CAPTION)
              for i, path in enumerate(compare)]
    return saver, ticks, literal, floor, others


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--bits", type=int, choices=(32, 64), required=True,
                        help="the build's architecture, which is Wine's")
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--xvfb-pid", type=int, required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=1.5)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--compare", action="append", default=[],
                        help="another build of the saver to run alongside (CPU and exit only)")
    options = parser.parse_args()
    size = tuple(int(v) for v in options.size.split("x"))

    saver, ticks, literal, floor, others = programs_for(options.build, options.compare)
    programs = [saver, ticks, literal, floor, *others]
    wineserver = find_wineserver(options.prefix)
    load_before = os.getloadavg()
    take_turns(programs, options.rounds,
               lambda program: run_under_wine(program, options.seconds, options.settle, size,
                                              wineserver, options.xvfb_pid))
    ticks_of = {saver: ticks, ticks: ticks, literal: literal, floor: floor}
    ticks_of.update({other: ticks for other in others})
    report(options, programs, ticks_of, load_before)
    size_bytes, foreign = report_file(saver.command[0], options.bits)
    report_goals(saver, ticks, literal, floor, size_bytes, foreign)


def report(options, programs, ticks_of, load_before):
    print_heading(
        f"Tavik's {options.bits}-bit build ({options.build}) under {options.bits}-bit Wine on "
        f"Xvfb at {options.size}: {options.rounds} rounds of {options.seconds:g} s each, "
        f"programs alternating; medians over the rounds.", load_before,
        "CPU in ms per second of saving (program + wineserver; Xvfb apart).")
    columns = [("program", 36, ""), ("program", 8, ".1f"), ("wsrv", 6, ".1f"),
               ("total", 7, ".1f"), ("Xvfb", 7, ".1f"), ("ticks/s", 8, ".2f"),
               ("med ms", 7, ".2f"), ("p99 ms", 7, ".2f"), ("B/tick", 7, ".1f"),
               ("gone ms", 8, ".1f"), ("exit ms", 8, ".1f")]
    rows = []
    for program in programs:
        source = ticks_of[program]
        rate, med, p99, allocated = tick_figures(source)
        rows.append([program.label + (" *" if source is not program else ""),
                     median_cpu(program, [PROGRAM]), median_cpu(program, [WINESERVER]),
                     median_cpu(program, [PROGRAM, WINESERVER]), median_cpu(program, [XVFB]),
                     rate, med, p99, allocated, median_or_nan(program.gone),
                     median_or_nan(program.exited)])
    print_table(columns, rows)
    print("* ticks and allocations from the tick-logging copy of the saver: Tavik.scr "
          "carries no log.")
    print()


def report_file(path, bits):
    size_bytes = os.path.getsize(path)
    objdump = {32: "i686-w64-mingw32-objdump", 64: "x86_64-w64-mingw32-objdump"}[bits]
    dlls = imports_of(path, objdump)
    foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
    print(f"Tavik.scr: {size_bytes} bytes ({size_bytes / 1024:.1f} KiB); imports "
          f"{', '.join(dlls)}{'' if not foreign else '; NOT system DLLs: ' + ', '.join(foreign)}")
    print()
    return size_bytes, foreign


def report_goals(saver, ticks, literal, floor, size_bytes, foreign):
    def total(program, parts=(PROGRAM, WINESERVER)):
        return median_cpu(program, parts)

    def with_xvfb(program):
        return total(program) + total(program, [XVFB])

    saver_literal = total(saver) / total(literal)
    saver_floor = total(saver) / total(floor)
    print(f"saver/literal CPU: {saver_literal:.3f}   saver/floor CPU: {saver_floor:.2f}   "
          f"(program + wineserver)")
    print(f"with Xvfb:         {with_xvfb(saver) / with_xvfb(literal):.3f}"
          f"   saver/floor:     {with_xvfb(saver) / with_xvfb(floor):.2f}")
    print()

    rate, _, p99, allocated = tick_figures(ticks)
    print_goals([
        ("CPU saver/literal <= 0.3", saver_literal <= 0.3),
        ("CPU saver/floor <= 3", saver_floor <= 3),
        ("ticks within 2% of 50 per second", abs(rate - 50) <= 1.0),
        ("p99 tick interval <= 25 ms", p99 <= 25),
        ("input to window gone, median <= 50 ms", median_or_nan(saver.gone) <= 50),
        ("zero bytes allocated per frame", allocated == 0),
        ("Tavik.scr <= 64 KiB", size_bytes <= 65536),
        ("Tavik.scr imports only system DLLs", not foreign),
    ])


if __name__ == "__main__":
    main()

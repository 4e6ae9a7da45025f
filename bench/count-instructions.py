#!/usr/bin/env python3
"""Counts the instructions a frame of `tavik /s` costs on X11, under callgrind, and prints them
per frame: the frame itself, the change record's take, the present and everything the process
ran.

Started by bench/count-instructions.sh, which builds the program and brings up Xvfb. Callgrind
writes a dump after every call of the frame's handler, so dump n holds frame n and whatever ran
between it and frame n - 1 (the present of frame n - 1, the events, the waits). The landscape is
the same on every run, so frames skip + 1 to skip + frames are the same frames every time, and
their count is the same on any machine and under any load.
"""

import argparse
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

from measuring import print_table

FRAME_HANDLER = "TMain::TimerMalujTimer("

# What a row counts: the inclusive instructions of the functions whose names begin so, summed.
# A function that is not there (inlined, renamed, not called) counts nothing.
ROWS = [
    ("the frame (TimerMalujTimer: erase, step, draw)", [FRAME_HANDLER]),
    ("  of it, raster::DrawLine", ["forms::raster::DrawLine("]),
    ("  of it, raster::DrawPolyline", ["forms::raster::DrawPolyline("]),
    ("  of it, LandscapeCorners", ["tavik::LandscapeCorners(", "tavik::ScrolledLandscapeCorners("]),
    # X11 reads the notes in its present, which then holds the take: this row counts a take that
    # lists the changes, as the other backends' presents and older builds make it.
    ("the change record (ChangedPixels::Take)", ["forms::raster::ChangedPixels::Take("]),
    ("the present (x11 Present)", ["forms::x11::(anonymous namespace)::Present("]),
    ("  of it, Image::PutPoints", ["forms::x11::Image::PutPoints("]),
]
GOAL_ROWS = (0, 4, 5)  # frame + change record + present


def callgrind_command(program, out):
    return ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
            f"--dump-after={FRAME_HANDLER[:-1]}*", "--dump-instr=no", program, "/s"]


def dump_number(path):
    match = re.search(r"\.(\d+)$", path)
    return int(match.group(1)) if match else 0


def run_frames(program, skip, frames, directory):
    """Runs the program under callgrind until dump skip + frames is complete (the next one has
    begun), then ends it; dumps before skip + 1 are removed as they come. Returns the paths of
    the dumps skip + 1 .. skip + frames."""
    out = os.path.join(directory, "callgrind.out")
    env = dict(os.environ)
    env.pop("XSCREENSAVER_WINDOW", None)
    log = open(os.path.join(directory, "valgrind.log"), "w")
    process = subprocess.Popen(callgrind_command(program, out), env=env,
                               stdout=subprocess.DEVNULL, stderr=log)
    last = skip + frames
    deadline = time.monotonic() + 60 + last * 1.0
    try:
        while True:
            numbers = {dump_number(p): p for p in glob.glob(out + ".*")}
            for n, path in numbers.items():
                if n <= skip:
                    os.unlink(path)
            if max(numbers, default=0) > last:
                break
            if process.poll() is not None:
                sys.exit(f"{program} ended after {max(numbers, default=0)} frames; see "
                         f"{log.name}")
            if time.monotonic() > deadline:
                sys.exit(f"{program}: {max(numbers, default=0)} of {last + 1} frames in time")
            time.sleep(0.2)
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait()
        log.close()
    return [f"{out}.{n}" for n in range(skip + 1, last + 1)]


def inclusive_costs(path):
    """Per function name: the instructions in it and in everything it called; and the dump's
    total, and how often the frame's handler was called in it. A function calling itself is not
    counted twice."""
    names = {}
    inclusive = {}
    calls_of_frame = 0
    total = 0
    function = None
    callee = None  # the function the next cost line's call went to
    pending_calls = 0

    def name_of(field):
        match = re.match(r"\((\d+)\)(?: (.*))?", field)
        if not match:
            return field
        if match.group(2) is not None:
            names[match.group(1)] = match.group(2)
        return names.get(match.group(1), field)

    with open(path, encoding="utf-8", errors="replace") as dump:
        for line in dump:
            if line.startswith("fn="):
                function = name_of(line[3:].rstrip("\n"))
                callee = None
            elif line.startswith("cfn="):
                callee = name_of(line[4:].rstrip("\n"))
            elif line.startswith("calls="):
                pending_calls = int(line[6:].split()[0])
            elif line[:1].isdigit() or line[:1] in "+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if callee is not None and pending_calls:
                    if callee.startswith(FRAME_HANDLER):
                        calls_of_frame += pending_calls
                    if callee != function:
                        inclusive[function] = inclusive.get(function, 0) + cost
                    callee = None
                    pending_calls = 0
                elif function is not None:
                    inclusive[function] = inclusive.get(function, 0) + cost
            elif line.startswith("totals:"):
                total = int(line.split()[1])
    return inclusive, total, calls_of_frame


def count(program, size, skip, frames):
    with tempfile.TemporaryDirectory(prefix="tavik-callgrind-") as directory:
        dumps = run_frames(program, skip, frames, directory)
        sums = [0] * len(ROWS)
        total = 0
        calls = 0
        for path in dumps:
            inclusive, dump_total, dump_calls = inclusive_costs(path)
            total += dump_total
            calls += dump_calls
            for i, (_, prefixes) in enumerate(ROWS):
                sums[i] += sum(cost for name, cost in inclusive.items()
                               if name.startswith(tuple(prefixes)))
    if calls != frames:
        sys.exit(f"{program}: {calls} calls of the frame's handler in {frames} dumps")
    return [s / frames for s in sums], total / frames


def thousands(value):
    return f"{value / 1000:.1f}k"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--size", required=True)
    parser.add_argument("--frames", type=int, default=100)
    parser.add_argument("--skip", type=int,
                        help="frames before those counted; by default until the landscape has "
                             "crossed the screen, width / 8 frames, and 10 more")
    parser.add_argument("--compare", action="append", default=[],
                        help="another build of tavik to count the same way")
    options = parser.parse_args()
    width = int(options.size.split("x")[0])
    skip = options.skip if options.skip is not None else width // 8 + 10
    programs = [f"{options.build}/tavik", *options.compare]
    results = [count(program, options.size, skip, options.frames) for program in programs]

    print(f"Instructions per frame of `tavik /s` on Xvfb at {options.size}, under callgrind: "
          f"frames {skip + 1} to {skip + options.frames}, inclusive counts over the frames.")
    print()
    names = ["tavik"] + [f"compare {i + 1}" for i in range(len(options.compare))]
    rows = [[label] + [thousands(r[0][i]) for r in results] for i, (label, _) in enumerate(ROWS)]
    rows.append(["frame + change record + present"] +
                [thousands(sum(r[0][i] for i in GOAL_ROWS)) for r in results])
    rows.append(["everything the process ran"] + [thousands(r[1]) for r in results])
    print_table([("per frame", 48, "")] + [(name, 12, "") for name in names], rows)
    for name, program in zip(names, programs):
        print(f"{name}: {program}")
    print()


if __name__ == "__main__":
    main()

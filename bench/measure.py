#!/usr/bin/env python3
"""Runs Tavik.scr and its benchmark builds side by side under Wine and prints what each costs.

Started by bench/measure.sh, which builds the programs and brings up Xvfb, the Wine prefix and
its wineserver; this script only runs and measures. The programs take turns, several rounds
each, in an order that rotates from round to round, so that whatever else the machine does
weighs on all of them alike.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time


def described_caption(path):
    """The caption a window description (.dfm) gives its form: where the measurement finds the
    program's window, typed nowhere else."""
    with open(path, encoding="utf-8") as description:
        for line in description:
            if line.startswith("  Caption = '"):
                return line.strip()[len("Caption = '"):-1].replace("''", "'")
    raise SystemExit(f"{path}: no caption")


HERE = os.path.dirname(os.path.abspath(__file__))
SAVER_CAPTION = described_caption(os.path.join(HERE, "..", "shell", "Main.dfm"))
FLOOR_CAPTION = described_caption(os.path.join(HERE, "Floor.dfm"))


class Program:
    def __init__(self, key, label, path, args, caption, logs_ticks):
        self.key = key
        self.label = label
        self.path = path
        self.args = args
        self.caption = caption
        self.logs_ticks = logs_ticks
        self.cpu = []  # seconds of CPU per second of saving: (program, wineserver, Xvfb)
        self.intervals = []  # tick intervals in ms, all rounds
        self.rates = []  # ticks per second, one per round
        self.allocated = []  # bytes allocated per tick, one per round
        self.gone = []  # ms from the key to the window's unmapping
        self.exited = []  # ms from the key to the process's end


def cpu_seconds(pid):
    """Time on a CPU of all the process's threads, in seconds: the scheduler's own nanosecond
    count (/proc/PID/task/TID/schedstat). utime and stime come in whole clock ticks of 10 ms,
    too coarse for the floor's dozen milliseconds a second. A thread that ends inside the
    measurement takes its time with it; the programs measured keep theirs."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # the thread ended meanwhile
    return total / 1e9


def short_path(path):
    """A program's folder and name, enough to tell compared builds apart in a row's label."""
    folder, name = os.path.split(os.path.abspath(path))
    return os.path.join(os.path.basename(folder), name)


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


def visible_window(caption):
    result = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^" + caption + "$"],
        capture_output=True, text=True)
    ids = result.stdout.split()
    return ids[0] if ids else None


def window_size(window):
    result = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
    width = height = 0
    for line in result.stdout.splitlines():
        line = line.strip()
        if line.startswith("Width:"):
            width = int(line.split()[1])
        elif line.startswith("Height:"):
            height = int(line.split()[1])
    return width, height


def wait_full_screen(program, process, size, timeout=60.0):
    """The program's window once it covers the screen."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            sys.exit(f"{program.label} ended before it covered the screen")
        window = visible_window(program.caption)
        if window is not None and window_size(window) == size:
            return window
        time.sleep(0.05)
    sys.exit(f"{program.label} did not cover the screen within {timeout} s")


def read_ticks(path):
    """(time in microseconds of the performance counter, bytes allocated so far) of every tick,
    as the bench builds log them."""
    try:
        with open(path) as f:
            return [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    except OSError:
        return []


def press_key_and_wait(window, process):
    """Presses a key and returns (ms until the window is unmapped, ms until the process ends).

    The clock starts just before xdotool is started, so its own start-up counts against the
    program; xev reports the unmapping as the X server sends it."""
    watcher = subprocess.Popen(["xev", "-id", window, "-event", "structure"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
    time.sleep(0.3)  # xev has selected the window's events
    start = time.monotonic()
    subprocess.Popen(["xdotool", "key", "a"]).wait()
    gone = None
    seen = b""
    deadline = start + 10.0
    while gone is None and time.monotonic() < deadline:
        ready, _, _ = select.select([watcher.stdout], [], [], 0.5)
        if ready:
            data = os.read(watcher.stdout.fileno(), 65536)
            if not data:
                break
            seen += data
            if b"UnmapNotify" in seen or b"DestroyNotify" in seen:
                gone = (time.monotonic() - start) * 1000
    exited = None
    while time.monotonic() < deadline:
        if process.poll() is not None:
            exited = (time.monotonic() - start) * 1000
            break
        time.sleep(0.0005)
    watcher.kill()
    watcher.wait()
    if exited is None:
        process.kill()
        process.wait()
    return gone, exited


def run_once(program, seconds, settle, size, wineserver, xvfb):
    log = tempfile.NamedTemporaryFile(prefix="tavik-ticks-", suffix=".txt", delete=False)
    log.close()
    env = dict(os.environ)
    if program.logs_ticks:
        # Wine hands the variable on to the Windows program; the path is a Unix one, which the
        # program opens through Wine's Z: drive.
        env["TAVIK_TICK_LOG"] = "Z:" + log.name.replace("/", "\\")
    process = subprocess.Popen(["wine", program.path, *program.args], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_full_screen(program, process, size)
    time.sleep(settle)

    t0 = time.monotonic()
    c0 = (cpu_seconds(process.pid), cpu_seconds(wineserver), cpu_seconds(xvfb))
    time.sleep(seconds)
    c1 = (cpu_seconds(process.pid), cpu_seconds(wineserver), cpu_seconds(xvfb))
    t1 = time.monotonic()
    elapsed = t1 - t0
    program.cpu.append(tuple((b - a) / elapsed for a, b in zip(c0, c1)))

    gone, exited = press_key_and_wait(window, process)
    program.gone.append(gone)
    program.exited.append(exited)

    if program.logs_ticks:
        ticks = read_ticks(log.name)
        # Wine's performance counter is the Linux monotonic clock: the ticks inside the CPU
        # window are the ones counted.
        inside = [t for t in ticks if t0 * 1e6 <= t[0] <= t1 * 1e6]
        if len(inside) < 2:
            sys.exit(f"{program.label}: its tick log does not cover the measurement "
                     f"({len(ticks)} ticks logged)")
        times = [t[0] for t in inside]
        program.rates.append((len(times) - 1) / ((times[-1] - times[0]) / 1e6))
        program.intervals += [(b - a) / 1000 for a, b in zip(times, times[1:])]
        program.allocated.append((inside[-1][1] - inside[0][1]) / (len(inside) - 1))
    os.unlink(log.name)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def imports_of(path, objdump):
    result = subprocess.run([objdump, "-p", path], capture_output=True, text=True)
    return sorted(line.split(":", 1)[1].strip() for line in result.stdout.splitlines()
                  if "DLL Name:" in line)


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "comctl32.dll", "version.dll", "ole32.dll"}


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
    build = options.build

    saver = Program("saver", "Tavik.scr /s", f"{build}/Tavik.scr", ["/s"], SAVER_CAPTION,
                    False)
    ticks = Program("ticks", "saver, tick-logging copy", f"{build}/bench/TavikTicks.scr",
                    ["/s"], SAVER_CAPTION, True)
    literal = Program("literal", "literal frame (LineTo per column)",
                      f"{build}/bench/TavikLiteral.scr", ["/s"], SAVER_CAPTION, True)
    floor = Program("floor", "floor (empty 20 ms timer)", f"{build}/bench/TavikFloor.exe", [],
                    FLOOR_CAPTION, True)
    programs = [saver, ticks, literal, floor]
    # Other builds of the saver (an earlier commit, say) for a change's effect in the same run.
    # They log no ticks; their rows show the tick-logging copy's, like Tavik.scr's.
    others = [Program(f"other{i}", "compare: " + short_path(path), path, ["/s"], SAVER_CAPTION,
                      False)
              for i, path in enumerate(options.compare)]
    programs += others

    wineserver = find_wineserver(options.prefix)
    load_before = os.getloadavg()
    for r in range(options.rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for program in order:
            print(f"round {r + 1}/{options.rounds}: {program.label} ...", file=sys.stderr,
                  flush=True)
            run_once(program, options.seconds, options.settle, size, wineserver,
                     options.xvfb_pid)

    def cpu(program, part):
        return statistics.median(c[part] for c in program.cpu)

    def total(program):
        return statistics.median(c[0] + c[1] for c in program.cpu)

    ticks_of = {saver: ticks, ticks: ticks, literal: literal, floor: floor}
    ticks_of.update({other: ticks for other in others})
    print()
    print(f"Tavik's {options.bits}-bit build ({build}) under {options.bits}-bit Wine on Xvfb at "
          f"{options.size}: {options.rounds} rounds of {options.seconds:g} s each, programs "
          f"alternating; medians over the rounds.")
    print(f"{os.cpu_count()} CPUs; load average {load_before[0]:.2f} before, "
          f"{os.getloadavg()[0]:.2f} after.")
    print("CPU in ms per second of saving (program + wineserver; Xvfb apart).")
    print()
    header = (f"{'program':36} {'program':>8} {'wsrv':>6} {'total':>7} {'Xvfb':>7} "
              f"{'ticks/s':>8} {'med ms':>7} {'p99 ms':>7} {'B/tick':>7} {'gone ms':>8} {'exit ms':>8}")
    print(header)
    print("-" * len(header))
    for program in programs:
        source = ticks_of[program]
        rate = statistics.median(source.rates)
        med = statistics.median(source.intervals)
        p99 = percentile(source.intervals, 0.99)
        allocated = max(source.allocated)
        gone = [g for g in program.gone if g is not None]
        exited = [e for e in program.exited if e is not None]
        label = program.label + (" *" if source is not program else "")
        print(f"{label:36} {cpu(program, 0) * 1000:8.1f} {cpu(program, 1) * 1000:6.1f} "
              f"{total(program) * 1000:7.1f} {cpu(program, 2) * 1000:7.1f} {rate:8.2f} "
              f"{med:7.2f} {p99:7.2f} {allocated:7.1f} "
              f"{statistics.median(gone) if gone else float('nan'):8.1f} "
              f"{statistics.median(exited) if exited else float('nan'):8.1f}")
    print("* ticks and allocations from the tick-logging copy of the saver: Tavik.scr "
          "carries no log.")
    print()

    size_bytes = os.path.getsize(saver.path)
    objdump = {32: "i686-w64-mingw32-objdump", 64: "x86_64-w64-mingw32-objdump"}[options.bits]
    dlls = imports_of(saver.path, objdump)
    foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
    print(f"Tavik.scr: {size_bytes} bytes ({size_bytes / 1024:.1f} KiB); imports "
          f"{', '.join(dlls)}{'' if not foreign else '; NOT system DLLs: ' + ', '.join(foreign)}")
    print()

    saver_literal = total(saver) / total(literal)
    saver_floor = total(saver) / total(floor)
    print(f"saver/literal CPU: {saver_literal:.3f}   saver/floor CPU: {saver_floor:.2f}   "
          f"(program + wineserver)")
    print(f"with Xvfb:         {(total(saver) + cpu(saver, 2)) / (total(literal) + cpu(literal, 2)):.3f}"
          f"   saver/floor:     {(total(saver) + cpu(saver, 2)) / (total(floor) + cpu(floor, 2)):.2f}")
    print()

    rate = statistics.median(ticks.rates)
    p99 = percentile(ticks.intervals, 0.99)
    gone = statistics.median(g for g in saver.gone if g is not None)
    allocated = max(ticks.allocated)
    goals = [
        ("CPU saver/literal <= 0.3", saver_literal <= 0.3),
        ("CPU saver/floor <= 3", saver_floor <= 3),
        ("ticks within 2% of 50 per second", abs(rate - 50) <= 1.0),
        ("p99 tick interval <= 25 ms", p99 <= 25),
        ("input to window gone, median <= 50 ms", gone <= 50),
        ("zero bytes allocated per frame", allocated == 0),
        ("Tavik.scr <= 64 KiB", size_bytes <= 65536),
        ("Tavik.scr imports only system DLLs", not foreign),
    ]
    for name, met in goals:
        print(f"  {'met    ' if met else 'NOT met'}  {name}")


if __name__ == "__main__":
    main()

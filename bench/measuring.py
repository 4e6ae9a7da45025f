"""What the measurements share: the programs they run, one run of a program with its CPU time
and its ticks, and the figures and lines of their tables.

bench/measure.py runs the real Tavik.scr under Wine, bench/measure-native.py the Linux program on
X11 and bench/measure-wayland.py on Wayland; each takes turns between its programs, several
rounds each, in an order that rotates from round to round, so that whatever else the machine
does weighs on all of them alike.
"""

import contextlib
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
    def __init__(self, key, label, command, caption=None, logs_ticks=False, env=None):
        self.key = key
        self.label = label
        self.command = command
        self.caption = caption  # None: a hack drawing on the root window, which input never ends
        self.logs_ticks = logs_ticks
        self.env = env or {}
        self.cpu = []  # seconds of CPU per second: the program's, then each watched process's
        self.intervals = []  # tick intervals in ms, all rounds
        self.rates = []  # ticks per second, one per round
        self.allocated = []  # bytes allocated per tick, one per round
        self.presents = []  # (requests, changed, sent) per present, all rounds: see REQUESTS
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


def read_numbers(path):
    """The whole numbers of every line of a log the bench programs write, one list a line."""
    try:
        with open(path) as f:
            return [[int(v) for v in line.split()] for line in f if line.strip()]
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


@contextlib.contextmanager
def log_files(*names):
    """Empty files for a run's logs, one per name, removed after the run."""
    paths = []
    try:
        for name in names:
            with tempfile.NamedTemporaryFile(prefix=f"tavik-{name}-", suffix=".txt",
                                             delete=False) as log:
                paths.append(log.name)
        yield paths
    finally:
        for path in paths:
            os.unlink(path)


def measure_cpu(program, pids, seconds):
    """Notes the CPU time per second of the processes (the program's first) over the next
    seconds. Returns the measurement's start and end on the monotonic clock, which the programs'
    logs use too."""
    t0 = time.monotonic()
    c0 = [cpu_seconds(pid) for pid in pids]
    time.sleep(seconds)
    c1 = [cpu_seconds(pid) for pid in pids]
    t1 = time.monotonic()
    program.cpu.append(tuple((b - a) / (t1 - t0) for a, b in zip(c0, c1)))
    return t0, t1


def run_once(program, command, env, seconds, settle, size, watched):
    """Starts the program, waits until its window covers the screen (a hack: at once) and for
    settle seconds more, and notes the CPU time per second of it and of the watched processes
    over the next seconds; then ends it with a key (a hack: with a signal). Returns the
    measurement's start and end on the monotonic clock, which the programs' logs use too."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = None
    if program.caption is not None:
        window = wait_full_screen(program, process, size)
    time.sleep(settle)

    t0, t1 = measure_cpu(program, [process.pid, *watched], seconds)
    if window is not None:
        gone, exited = press_key_and_wait(window, process)
        program.gone.append(gone)
        program.exited.append(exited)
    else:
        process.terminate()
        process.wait()
    return t0, t1


def inside(rows, t0, t1):
    """The log's lines from the measured seconds: each starts with microseconds on the monotonic
    clock."""
    return [row for row in rows if t0 * 1e6 <= row[0] <= t1 * 1e6]


def note_ticks(program, path, t0, t1):
    """The tick log's figures over the measured seconds: (time in microseconds, bytes allocated
    so far) of every tick, as the bench programs log them."""
    ticks = read_numbers(path)
    measured = inside(ticks, t0, t1)
    if len(measured) < 2:
        sys.exit(f"{program.label}: its tick log does not cover the measurement "
                 f"({len(ticks)} ticks logged)")
    times = [t[0] for t in measured]
    program.rates.append((len(times) - 1) / ((times[-1] - times[0]) / 1e6))
    program.intervals += [(b - a) / 1000 for a, b in zip(times, times[1:])]
    program.allocated.append((measured[-1][1] - measured[0][1]) / (len(measured) - 1))


REQUESTS, CHANGED, SENT = 0, 1, 2  # the fields of a present, as the backends count them


def note_presents(program, path, t0, t1):
    """The present log (bench/PresentLog.h) inside the measured seconds: after the time, the
    requests first and the changed and sent pixels last. Builds from before the log moved into
    the bench programs kept it in the X11 backend, with one more field between, and so does a
    compared build of that age."""
    program.presents += [(row[1], row[-2], row[-1]) for row in inside(read_numbers(path), t0, t1)]


def per_frame(presents, field):
    if not presents:
        return float("nan")
    return statistics.mean(p[field] for p in presents)


def log_sources(programs, ticks):
    """Whose logs each program's row shows: its own, or, for `tavik` and the other runs of the
    saver, which keep none, the tick-logging copy's. The copy runs the same frame on the same
    backend and host, so it sends what `tavik` sends; only the wrapper of its timer's handler is
    more. Hacks keep no logs and borrow none."""
    ticks_of = {p: (p if p.logs_ticks else ticks) for p in programs if p.caption is not None}
    presents_of = {p: (p if p.presents or p not in ticks_of else ticks_of[p]) for p in programs}
    return ticks_of, presents_of


def logged_figures(program, ticks_of, presents_of):
    """What a program's row shows from the logs (log_sources): its label, marked * where the
    figures are another's, its tick figures and its presents."""
    source = ticks_of.get(program)
    borrows = source not in (None, program) or presents_of[program] is not program
    return (program.label + (" *" if borrows else ""), tick_figures(source),
            presents_of[program].presents)


def take_turns(programs, rounds, run, label=""):
    """Runs every program once a round, starting each round one program further on."""
    for r in range(rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for program in order:
            print(f"{label}round {r + 1}/{rounds}: {program.label} ...", file=sys.stderr,
                  flush=True)
            run(program)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def median_cpu(program, parts):
    """Median over the rounds of the CPU time of these parts of a run, summed, in ms a second."""
    return statistics.median(sum(c[part] for part in parts) for c in program.cpu) * 1000


def tick_figures(program):
    """Ticks per second, median and 99th percentile interval in ms, and bytes per tick (the most
    of any round); not-a-number for a program without a tick log."""
    if program is None or not program.rates:
        return (float("nan"),) * 4
    return (statistics.median(program.rates), statistics.median(program.intervals),
            percentile(program.intervals, 0.99), max(program.allocated))


def median_or_nan(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def print_heading(title, load_before, explanations):
    print()
    print(title)
    print(f"{os.cpu_count()} CPUs; load average {load_before[0]:.2f} before, "
          f"{os.getloadavg()[0]:.2f} after.")
    print(explanations)
    print()


def print_table(columns, rows):
    """The measurements' one table: columns as (heading, width, format), the first left-aligned
    and the rest right-aligned one space apart, a rule under the headings, and rows of values,
    each in its column's format."""
    def line(cells):
        return " ".join(f"{cell:{'<' if i == 0 else '>'}{width}{form if i else ''}}"
                        for i, (cell, (_, width, form)) in enumerate(zip(cells, columns)))
    header = " ".join(f"{heading:{'<' if i == 0 else '>'}{width}}"
                      for i, (heading, width, _) in enumerate(columns))
    print(header)
    print("-" * len(header))
    for row in rows:
        print(line(row))


def print_goals(goals):
    for name, met in goals:
        print(f"  {'met    ' if met else 'NOT met'}  {name}")


def write_figures(path, system, size, scale, programs, server_part):
    """Appends each program's bill to a file of figures, a JSON object a line (system, size,
    scale, program, its own ms a second and the display server's), for the chart
    (bench/bill-chart.py); nothing without a path."""
    if not path:
        return
    import json
    with open(path, "a") as out:
        for program in programs:
            if program.cpu:
                out.write(json.dumps(dict(system=system, size=size, scale=scale,
                                          program=program.key,
                                          own=median_cpu(program, [0]),
                                          server=median_cpu(program, [server_part]))) + "\n")

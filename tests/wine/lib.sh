# Shared by the tests that run the real Tavik.scr under Wine: a Wine session on a virtual X
# display and the probe, with the checks, the waiting and the display of tests/lib. Sourced by
# each test script; CTest sets the environment (tests/wine/CMakeLists.txt):
#   TAVIK_SCR, TAVIK_DAMAGED_SCR, TAVIK_DAMAGED_LINE, TAVIK_PROBE, TAVIK_NATIVE_TOOLS,
#   TAVIK_MAIN_DFM, TAVIK_CAPTION (the start-up window's, from it), TAVIK_INPUT_CASES,
#   TAVIK_COMMAND_LINE_CASES, TAVIK_OUT (pictures of failures go there),
#   TAVIK_WINE_BITS (the build's architecture, whose Wine runs it), WINEPREFIX
set -uo pipefail
: "${TAVIK_SCR:?}" "${TAVIK_PROBE:?}" "${TAVIK_OUT:?}" "${TAVIK_WINE_BITS:?}" "${WINEPREFIX:?}"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
wine_use "$TAVIK_WINE_BITS" "$WINEPREFIX" || exit 1

saver_pid=
saver_exit=

# --- the probe ---

# Windows path of a file, for a program that Wine starts from inside (Wine's drive Z: is /).
windows_path() {
    local path
    path=$(realpath "$1")
    echo "Z:${path//\//\\}"
}

# wine_answer SECONDS PATTERN PROGRAM ARGS...: what a Wine program wrote (its console writes CR
# LF), for one that only reads or answers before it acts. The answer goes through a file, not a
# pipe: a program it starts gets copies of Wine's open descriptors, and a pipe it holds would keep
# a reader waiting for as long as that program runs. Under load, Wine now and then fails to start
# a program at all: one whose answer has no line matching PATTERN (grep -E) is started again,
# twice at most, and what Wine said goes to the test's log.
wine_answer_file=$(mktemp)
wine_errors_file=$(mktemp)
saver_errors_file=$(mktemp)
remove_wine_files() { rm -f "$wine_answer_file" "$wine_errors_file" "$saver_errors_file"; }
wine_answer() {
    local seconds=$1 pattern=$2 attempt status
    shift 2
    for attempt in 1 2 3; do
        timeout "$seconds" wine "$@" >"$wine_answer_file" 2>"$wine_errors_file"
        status=$?
        grep -qE "$pattern" < <(tr -d '\r' <"$wine_answer_file") && break
        echo "(${1##*[/\\]} ${2:-} did not answer, status $status, attempt $attempt:" \
            "$(last_lines "$wine_errors_file"))" >&2
    done
    tr -d '\r' <"$wine_answer_file"
}

# last_lines FILE: what a program said last, on one line.
last_lines() { tail -n 3 "$1" | tr '\n' ' '; }

# probe ARGS...: the probe's answer, key=value lines. Every command of the probe either answers
# before it acts or only reads, so starting it again is safe.
probe() { wine_answer 30 . "$TAVIK_PROBE" "$@"; }

# value KEY: the value of KEY in the probe's answer on standard input.
value() { sed -n "s/^$1=//p"; }

# --- the session: a virtual display, Wine's virtual desktop with its taskbar ---

taskbar_visible() { [[ $(probe taskbar | value visible) == 1 ]]; }

# start_session WIDTH HEIGHT: a display and Wine's desktop "shell" of that size, with its
# taskbar. Plain "wine PROGRAM" lands on that desktop, as the prefix names it the default one;
# its size comes from the registry, read when the desktop is created. An idle probe holds the
# desktop, so that it stays while the programs under test come and go. Everything ends when
# the test exits, whatever way it does.
start_session() {
    screen_width=$1
    screen_height=$2
    trap end_session EXIT
    wineserver -k 2>/dev/null
    start_display "$1" "$2" || die "no virtual display"
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "${1}x${2}" /f \
        >/dev/null 2>&1 || die "cannot set the desktop's size"
    # A desktop that the registry tool itself may have brought up goes away first.
    timeout 60 wineserver -w
    timeout 600 wine "$TAVIK_PROBE" hold >/dev/null 2>&1 &
    wait_until 60 "Wine's desktop shows its taskbar" taskbar_visible || die "no Wine desktop"
    check "Wine's desktop size" "${1}x${2}" "$(probe screen | value screen)"
}

end_session() {
    remove_wine_files
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    stop_display
}

# --- the saver ---

# start_saver ARGS...: runs Tavik.scr in the background (saver_pid).
start_saver() {
    timeout 300 wine "$TAVIK_SCR" "$@" >/dev/null 2>"$saver_errors_file" &
    saver_pid=$!
}

saver_running() { kill -0 "$saver_pid" 2>/dev/null; }
saver_ended() { ! saver_running; }
saver_window_rect() { probe window | value rect; }
saver_covers() { [[ $(saver_window_rect) == "0,0,$screen_width,$screen_height" ]]; }

# run_saver_until WHAT COMMAND...: starts the saver (/s) and waits until COMMAND succeeds; fails
# the check WHAT, and is false, when it does not within 20 s. Under load Wine now and then fails
# to start a program at all. A start that by then has no window and still runs, or has ended
# with a status other than the saver's 0, is ended and made again, twice at most, and what Wine
# said goes to the test's log. A saver that has its window, or ended with 0 as input ends it, is
# not started again: what it did is the saver's.
run_saver_until() {
    local what=$1 attempt held
    shift
    for attempt in 1 2 3; do
        start_saver /s
        held=
        holds_within 20 holds_or_saver_ended "$@"
        [[ $held == yes ]] && return 0
        [[ $(probe window | value found) == 1 ]] && break
        read_saver_status
        [[ $saver_status == 0 ]] && break
        echo "(the saver did not start, status $saver_status, attempt $attempt:" \
            "$(last_lines "$saver_errors_file"))" >&2
        stop_saver
    done
    fail "$what: not while the saver ran, 20 s at most"
    describe_saver
    return 1
}

# holds_or_saver_ended COMMAND...: true once COMMAND succeeds (held=yes) or the saver has ended.
holds_or_saver_ended() {
    "$@" && held=yes && return 0
    saver_ended
}

# Waits until the saver's window covers the screen.
run_covering_saver() { run_saver_until "the saver covers the screen" saver_covers; }

# What is known of a saver that is not as expected: its process and its window.
describe_saver() {
    read_saver_status
    echo "  the saver's status: $saver_status; its window: $(probe window | tr '\n' ' ')"
    echo "  Wine said: $(last_lines "$saver_errors_file")"
}

# Sets saver_status to the saver's exit status, or to "running". Not in a subshell: only the
# shell that started the saver can wait for it.
read_saver_status() {
    saver_status=running
    saver_ended || return 0
    wait "$saver_pid"
    saver_status=$?
}

# wait_saver_end [WHAT]: waits until the saver has ended and puts its exit code in saver_exit;
# false when it does not end within 10 s.
wait_saver_end() {
    saver_exit=
    wait_until 10 "${1:+$1 }the saver ends" saver_ended || return 1
    saver_exit=0
    wait "$saver_pid" || saver_exit=$?
}

# Ends a saver that did not end by itself, so that the next case starts alone.
stop_saver() {
    kill "$saver_pid" 2>/dev/null
    wait "$saver_pid" 2>/dev/null
    wait_until 15 "the stopped saver's window goes" saver_window_gone
}
saver_window_gone() { [[ $(probe window | value found) == 0 ]]; }

# close_saver_window WHAT: posts WM_CLOSE to the saver's window, as a task manager does, and
# waits for the window to go. A saver that stays is described, pictured and ended, so that one
# failure does not leave a second saver under every case after it: the process that owns the
# window, by its id, and no other saver that runs on this machine.
close_saver_window() {
    local what=$1 answer
    answer=$(probe close)
    check "$what: WM_CLOSE posted" 1 "$(value posted <<<"$answer")"
    wait_until 15 "$what: the saver ends on WM_CLOSE" saver_window_gone && return 0
    echo "  the window that stayed: $(probe window | tr '\n' ' ')"
    echo "  the taskbar: $(probe taskbar | tr '\n' ' ')"
    ps -eo pid,stat,wchan:24,etimes,args | grep -F "$(basename "$TAVIK_SCR")" | grep -v grep |
        sed 's/^/  /'
    mkdir -p "$TAVIK_OUT" && screenshot "$TAVIK_OUT/stayed-after-close.png"
    answer=$(probe terminate)
    echo "  ended the process $(value pid <<<"$answer") that owns it: $(value terminated <<<"$answer")"
    wait_until 15 "$what: the ended saver's window goes" saver_window_gone
}

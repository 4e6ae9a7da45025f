# Shared by the tests that run the Linux program on a virtual X display: the program as a saver
# or a hack, the probe's answers, and the pointer. Sourced by each test script; CTest sets the
# environment (tests/x11/CMakeLists.txt):
#   TAVIK_PROGRAM, TAVIK_MATCH, TAVIK_X11_PROBE, TAVIK_INPUT_CASES,
#   TAVIK_OUT (pictures of failures go there)
set -uo pipefail
x11_tests=$(dirname "${BASH_SOURCE[0]}")
source "$x11_tests/../lib/checks.sh"
source "$x11_tests/../lib/display.sh"
source "$x11_tests/../lib/program.sh"
: "${TAVIK_PROGRAM:?}" "${TAVIK_MATCH:?}" "${TAVIK_X11_PROBE:?}" "${TAVIK_OUT:?}"
tavik_match=$TAVIK_MATCH

work=$(mktemp -d)
saver_errors=$work/stderr
# Processes a test starts besides the program (a window manager, a panel), ended with it.
helper_pids=()

end_test() {
    local pid
    for pid in $saver_pid "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    stop_display
    rm -rf "$work"
}
trap end_test EXIT

# probe ARGS...: the probe's answer, key=value lines.
probe() { "$TAVIK_X11_PROBE" "$@"; }
# value KEY: the value of KEY in the probe's answer on standard input.
value() { sed -n "s/^$1=//p"; }

# --- the program ---

# The saver's window covers the screen and has the keyboard: input given now reaches it.
saver_covers() {
    local answer
    answer=$(probe window "$saver_pid")
    [[ $(value rect <<<"$answer") == "0,0,$screen_width,$screen_height" &&
        $(value viewable <<<"$answer") == 1 && $(value focus <<<"$answer") == 1 ]]
}
wait_saver_covers() { wait_until 20 "the saver covers the screen" saver_covers; }

# --- the table of input cases (tests/lib/input.sh), played on `tavik /s` ---

start_case() {
    start_saver /s
    wait_saver_covers && wait_until 10 "the pointer is hidden" pointer_hidden
}
check_saving() {
    check "$1 still covering the screen" "0,0,$screen_width,$screen_height" \
        "$(probe window "$saver_pid" | value rect)"
}
close_saver() { kill -TERM "$saver_pid"; }
check_after() {
    check "$1 nothing on standard error" "" "$(cat "$saver_errors")"
    check "$1 the pointer shows afterwards" 1 "$(pointer_visible)"
}

# --- other programs' windows ---

# start_window NAME WIDTH HEIGHT: another program's window of that size at the top-left corner,
# above every window there is; its id goes to NAME_id, the process holding it to NAME_pid.
start_window() {
    local name=$1 answer=$work/window-$1
    "$TAVIK_X11_PROBE" host "$2" "$3" >"$answer" &
    printf -v "${name}_pid" %s $!
    wait_until 10 "the window $name shows" grep -q '^id=' "$answer" || die "no window $name"
    printf -v "${name}_id" %s "$(value id <"$answer")"
}

# stop_window NAME: the window goes with the process holding it.
stop_window() {
    local pid_variable=${1}_pid
    kill "${!pid_variable}" 2>/dev/null
    wait "${!pid_variable}" 2>/dev/null
}

# --- a window manager ---

# start_openbox: openbox manages the display. It, and every program started after it (a panel),
# reads the system's default settings, not those of whoever runs the test.
start_openbox() {
    export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
    openbox >"$work/openbox.log" 2>&1 &
    helper_pids+=($!)
    wait_until 30 "openbox manages the screen" wm_ready ||
        die "no window manager: $(cat "$work/openbox.log")"
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# --- the pointer ---

pointer_visible() { probe cursor | value visible; }
pointer_hidden() { [[ $(pointer_visible) == 0 ]]; }

# A move to where the pointer already is: the display reports it to the window under the
# pointer, at the unchanged position, as it does when a window appears under the pointer.
nudge() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    xdotool mousemove "$X" "$Y"
}

# --- pictures ---

# white_in_column FILE X: how many pixels of column X are white.
white_in_column() {
    convert "$1" -crop "1x$(identify -format %h "$1")+$2+0" +repage txt:- | grep -ci '#FFFFFF'
}

# silver_box FILE: the box around the silver pixels (the bicycle), as LEFT,TOP,RIGHT,BOTTOM.
silver_box() {
    local box
    box=$(convert "$1" -fill black +opaque '#C0C0C0' -format '%@' info: 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo "${BASH_REMATCH[3]},${BASH_REMATCH[4]},$((BASH_REMATCH[3] + BASH_REMATCH[1])),$((BASH_REMATCH[4] + BASH_REMATCH[2]))"
}

#!/usr/bin/env bash
# monitors.sh: the saver on a desktop of two monitors, one X screen split in two, outside Wine's
# virtual desktop (which is always one monitor). For each layout of the table below: the primary
# shows exactly the simulated frame at its own size and the other monitor is black, under a cover
# window of the saver's; the pointer is hidden over both; and with the pointer on the other
# monitor, input from tests/input-cases.txt ends the saver, or keeps it running, as on one monitor.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../lib/input.sh"

tavik_match=${TAVIK_NATIVE_TOOLS:+$TAVIK_NATIVE_TOOLS/tavik-match}
if [[ -z $tavik_match ]]; then
    echo "SKIPPED: configure the cross build with -DTAVIK_NATIVE_TOOLS=<a native build tree>"
    exit 77
fi
[[ -x $tavik_match ]] || die "$tavik_match is missing: build the native tree first"

# The layouts, one a line: a name, then the primary and the other monitor as X geometries
# (WIDTHxHEIGHT+X+Y). Wine puts the primary's corner at 0,0: a monitor left of or above it has
# negative coordinates, as on Windows. After the name, the input cases played on it.
layouts=(
    "side-by-side 640x480+0+0 400x300+640+0 | mousemove_relative 1 0|click 1|key a|click 4|click 8|key Tab"
    "primary-right 640x480+400+0 400x300+0+0 | mousemove_relative 1 0|click 1|key a"
    "other-above 640x480+0+300 400x300+0+0 | mousemove_relative 1 0|click 1|key a"
)

# A prefix of this test's own: Wine reads the monitors of `xrandr --setmonitor` (through Xinerama)
# only with its own use of RandR off, and the shared prefix's default desktop is one monitor. There
# is no window manager: Wine, which would wait for one to withdraw each full-screen window it
# unmaps (a second or two a window), is told so.
export WINEPREFIX=$WINEPREFIX-monitors
wine_make_prefix bash -c "wine reg add 'HKCU\\Software\\Wine\\X11 Driver' /v UseXRandR /d N /f &&
    wine reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /d N /f" || die "no Wine prefix"

end_layout() {
    remove_wine_files
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    stop_display
}
trap end_layout EXIT

# geometry WxH+X+Y: sets gw, gh, gx, gy.
geometry() {
    local g=$1
    gw=${g%%x*} g=${g#*x}
    gh=${g%%+*} g=${g#*+}
    gx=${g%%+*} gy=${g#*+}
}

# start_layout PRIMARY OTHER: a display just as large as both, split into them, the primary
# first; sets the monitors' rectangles as Windows sees them (primary_rect, other_rect) and their
# X places (primary_x/y/w/h, other_x/y/w/h).
start_layout() {
    geometry "$1" && primary_x=$gx primary_y=$gy primary_w=$gw primary_h=$gh
    geometry "$2" && other_x=$gx other_y=$gy other_w=$gw other_h=$gh
    local width=$((primary_x + primary_w > other_x + other_w ? primary_x + primary_w : other_x + other_w))
    local height=$((primary_y + primary_h > other_y + other_h ? primary_y + primary_h : other_y + other_h))
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    stop_display
    start_display "$width" "$height" || die "no virtual display"
    xrandr --setmonitor P "$primary_w/1x$primary_h/1+$primary_x+$primary_y" screen >/dev/null &&
        xrandr --setmonitor O "$other_w/1x$other_h/1+$other_x+$other_y" none >/dev/null ||
        die "xrandr cannot split the screen"
    primary_rect="0,0,$primary_w,$primary_h"
    local left=$((other_x - primary_x)) top=$((other_y - primary_y))
    other_rect="$left,$top,$((left + other_w)),$((top + other_h))"
    local monitors
    monitors=$(probe monitors)
    check "monitors" "2 0,0,$primary_w,$primary_h primary $other_rect" \
        "$(value monitors <<<"$monitors") $(value monitor.0 <<<"$monitors") $(value monitor.1 <<<"$monitors")"
}

pointer_to_primary() { xdotool mousemove $((primary_x + primary_w / 2)) $((primary_y + primary_h / 2)); }
pointer_to_other() { xdotool mousemove $((other_x + other_w / 2)) $((other_y + other_h / 2)); }

# The saver covers the primary, and a cover of its own the other monitor: topmost, no taskbar
# button, never active.
covered() {
    local answer
    answer=$(probe window)
    [[ $(value rect <<<"$answer") == "$primary_rect" && $(value covers <<<"$answer") == 1 &&
        $(value cover.0 <<<"$answer") == "$other_rect visible=1 topmost=1 toolwindow=1 noactivate=1" ]]
}

pointer_hidden() { [[ $(probe cursor | value null) == 1 ]]; }

# The other monitor's pixels that are not black.
other_not_black() {
    screenshot "$out/other.png" "$other_w" "$other_h" "$other_x" "$other_y" &&
        convert "$out/other.png" -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}
other_black() { [[ $(other_not_black) == 0 ]]; }

# One run with the pointer on the primary: what each monitor shows.
check_look() {
    local name=$1
    out=$TAVIK_OUT/monitors-$name
    rm -rf "$out" && mkdir -p "$out"
    pointer_to_primary
    run_saver_until "$name: the saver covers the primary and the other monitor" covered
    check "$name: pointer hidden over the primary" 1 "$(probe cursor | value null)"
    screen_left=$primary_x screen_top=$primary_y screen_width=$primary_w screen_height=$primary_h \
        check_screen_is_frame "$name: the primary at ${primary_w}x$primary_h" "$out" $((primary_w / 8 + 10))
    wait_until 10 "$name: the other monitor black" other_black
    check "$name: the other monitor's pixels that are not black" 0 "$(other_not_black)"
    close_saver_window "$name"
    # The next start is alone with the system.
    wait_saver_end "$name:" || stop_saver
    check "$name: exit status after WM_CLOSE" 0 "$saver_exit"
    rm -f "$out/other.png"
}

# The input table's cases, each from a fresh start with the pointer on the other monitor.
start_case() {
    pointer_to_other
    run_saver_until "the saver covers both monitors" covered || return 1
    # The cover is under the pointer: the system moves the pointer there once, at its own place.
    check "[$layout_name] pointer hidden over the other monitor" 1 "$(probe cursor | value null)"
}
# Wine does not follow monitors that change while a program runs. What the system then sends, the
# saver takes as it comes: it places itself and makes its covers again where the monitors are, and
# the new cover under the pointer, which the system reports as a move to where it was, ends nothing.
check_saving() {
    local what="$1 [$layout_name]"
    check "$what covering both monitors" yes "$(covered && echo yes || echo no)"
    check "$what WM_DISPLAYCHANGE sent" 1 "$(probe displaychange | value sent)"
    check "$what after WM_DISPLAYCHANGE, covering both monitors" yes "$(covered && echo yes || echo no)"
    sleep 0.5
    check "$what after WM_DISPLAYCHANGE, running" yes "$(saver_running && echo yes || echo no)"
}
close_saver() { probe close >/dev/null; }
check_after() { :; }
nudge() { probe nudge >/dev/null; }

for layout in "${layouts[@]}"; do
    read -r layout_name primary other _ <<<"${layout%%|*}"
    IFS='|' read -r -a inputs <<<"${layout#*| }"
    echo "== $layout_name: primary $primary, other $other"
    start_layout "$primary" "$other"
    check_look "$layout_name"
    play_cases "${TAVIK_INPUT_CASES:?}" play_case "${inputs[@]}"
done

finish

#!/usr/bin/env bash
# input.sh [MODE[:SCALE]]: input given to `tavik /s` in sway, on an output of that mode and scale
# (1024x768 at 1 by default), case by case from tests/input-cases.txt (the table every
# backend plays), each from a fresh start: keys through wtype, the pointer through the tests'
# virtual pointer. "keeps" cases leave it running and covering the screen, with the pointer not
# drawn over it; "ends" cases end it with status 0, and the pointer shows again.
source "$(dirname "$0")/lib.sh"
source "$wayland_tests/../lib/input.sh"

# The table's words, as wtype and the virtual pointer say them. xdotool's buttons 4 to 7 are the
# wheels, 8 and 9 back and forward. A key held from before the start is, to wtype, a modifier the
# keyboard reports held without its key going down.
play() {
    local verb x y key keys=() held=()
    read -r verb x y <<<"$1"
    case $verb in
    key)
        [[ $y == holding* ]] && held=(-M "$(modifier "${y#holding }")")
        IFS=+ read -ra parts <<<"$x"
        for key in "${parts[@]}"; do keys+=(-P "$(keysym "$key")"); done
        for key in "${parts[@]}"; do keys+=(-p "$(keysym "$key")"); done
        wtype "${held[@]}" -s 50 "${keys[@]}"
        ;;
    click)
        case $x in
        1) pointer button 272 ;;
        2) pointer button 274 ;;
        3) pointer button 273 ;;
        4) pointer wheel 0 -1 ;;
        5) pointer wheel 0 1 ;;
        6) pointer wheel 1 -1 ;;
        7) pointer wheel 1 1 ;;
        8) pointer button 275 ;;
        9) pointer button 276 ;;
        *) die "unknown button in the table: $x" ;;
        esac
        ;;
    mousemove_relative) pointer move "$x" "$y" ;;
    *) die "unknown input in the table: $1" ;;
    esac
}
keysym() {
    case $1 in
    shift) echo Shift_L ;;
    ctrl) echo Control_L ;;
    alt) echo Alt_L ;;
    *) echo "$1" ;;
    esac
}
modifier() {
    case $1 in
    ISO_Level3_Shift) echo altgr ;;
    *) echo "$1" ;;
    esac
}
hold() { :; }
release() { :; }

# grim draws the pointer in with -c. The saver draws in black, white and silver alone, and sway's
# bare output is one grey; the pointer's shades of grey show where it is drawn.
only_colours() {
    screenshot_with_pointer "$work/with.png" &&
        ! colours_of "$work/with.png" | grep -qv "${@/#/-e}"
}
pointer_hidden() { only_colours ' #000000$' ' #FFFFFF$' ' #C0C0C0$'; }
pointer_shows() { ! only_colours ' #3F3F3F$'; }

start_case() {
    start_saver /s
    wait_saver_covers && wait_until 10 "the pointer is hidden" pointer_hidden
}
check_saving() {
    check "$1 still covering the screen" yes "$(saver_covers && echo yes || echo no)"
    check "$1 the pointer is not drawn over it" yes "$(pointer_hidden && echo yes || echo no)"
}
close_saver() { kill -TERM "$saver_pid"; }
check_after() { wait_until 10 "$1 the pointer shows afterwards" pointer_shows; }

start_sway_outputs "${1:-1024x768}"
start_pointer
play_cases "${TAVIK_INPUT_CASES:?}" play_case

finish

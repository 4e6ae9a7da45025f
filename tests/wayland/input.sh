#!/usr/bin/env bash
# input.sh [MODE[:SCALE] | kwin]: input given to `tavik /s` in sway, on an output of that mode and
# scale (1024x768 at 1 by default), or in KWin (at 1024x768), case by case from
# tests/input-cases.txt (the table every backend plays), each from a fresh start: in sway keys
# through wtype and the pointer through the tests' virtual pointer, in KWin both through its fake
# input. "keeps" cases leave it running and covering the screen, with the pointer not drawn over
# it; "ends" cases end it with status 0, and the pointer shows again.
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
        if [[ $compositor == kwin ]]; then
            kwin_key "$(evdev_codes "$x")"
            return
        fi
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
# The table's keys by their evdev codes, for KWin's fake input, which takes no key symbols;
# AltGr is the right Alt key.
evdev_codes() {
    local key codes=()
    IFS=+ read -ra parts <<<"$1"
    for key in "${parts[@]}"; do
        case $key in
        shift) codes+=(42) ;;
        ctrl) codes+=(29) ;;
        alt) codes+=(56) ;;
        ISO_Level3_Shift) codes+=(100) ;;
        Tab) codes+=(15) ;;
        F10) codes+=(68) ;;
        Escape) codes+=(1) ;;
        Return) codes+=(28) ;;
        Left) codes+=(105) ;;
        a) codes+=(30) ;;
        *) die "no evdev code for the table's key $key" ;;
        esac
    done
    local IFS=+
    echo "${codes[*]}"
}
# In KWin a key held from before the start is held down through the fake input; wtype holds it
# as a modifier of the case's keys.
hold() { [[ $compositor != kwin ]] || pointer press "$(evdev_codes "$1")"; }
release() { [[ $compositor != kwin ]] || pointer release "$(evdev_codes "$1")"; }

# grim draws the pointer in with -c, KWin's screenshot with its option. The saver draws in black,
# white and silver alone, and sway's bare output is one grey, KWin's black; the pointer's shades of
# grey show where it is drawn.
only_colours() {
    screenshot_with_pointer "$work/with.png" &&
        ! colours_of "$work/with.png" | grep -qv "${@/#/-e}"
}
pointer_hidden() { only_colours ' #000000$' ' #FFFFFF$' ' #C0C0C0$'; }
pointer_shows() { ! only_colours "$bare_output"; }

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

compositor=sway
bare_output=' #3F3F3F$'
if [[ ${1:-} == kwin ]]; then
    compositor=kwin
    bare_output=' #000000$'
    start_kwin 1024 768
else
    start_sway_outputs "${1:-1024x768}"
fi
start_pointer
play_cases "${TAVIK_INPUT_CASES:?}" play_case

finish

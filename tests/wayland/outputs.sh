#!/usr/bin/env bash
# outputs.sh [kwin]: two outputs, in sway or in KWin: the saver draws on the first, or on the one
# --output names, and the other shows plain black; input on either ends it, and both are given
# back afterwards. An output removed while it runs loses its surface; when it was the saver's, the
# saver ends with status 0. One plugged in while it runs turns black.
source "$(dirname "$0")/lib.sh"

if [[ ${1:-} == kwin ]]; then
    start_kwin 640 480 1 2
    # KWin's desktop without a wallpaper is black, but for the pointer, left out of screenshots.
    given_back() { output_is_black "$1"; }
else
    start_sway 640 480 2
    # given_back OUTPUT: the output shows sway's own grey again, but for the pointer where it is.
    given_back() {
        screenshot "$work/back.png" "$1" || return 1
        local grey
        grey=$(colours_of "$work/back.png" | sed -n 's/ #3F3F3F$//p')
        ((${grey:-0} >= screen_width * screen_height - 32 * 32))
    }
fi
first=${output_names[0]}
second=${output_names[1]}
start_pointer

# one_run SAVER OTHER ARGS...: the saver on SAVER, black on OTHER; a move on OTHER ends it.
one_run() {
    local saver=$1 other=$2
    shift 2
    start_saver "$@" /s
    wait_until 20 "[$*] the saver covers $saver" saver_covers "$saver"
    wait_until 20 "[$*] $other is black" output_is_black "$other"
    check "[$*] still running" yes "$(running)"
    pointer move "$screen_width" 0 # onto the other output, or back from it
    wait_saver_end "[$*] a move" && check "[$*] exit status" 0 "$saver_exit"
    wait_until 10 "[$*] $saver is given back" given_back "$saver"
    wait_until 10 "[$*] $other is given back" given_back "$other"
}

one_run "$first" "$second"
one_run "$second" "$first" --output "$second"

start_saver --output NOWHERE /s
wait_saver_end "an output that does not exist:"
check "an output that does not exist: exit status" 1 "$saver_exit"
check "an output that does not exist: one line" 1 "$(wc -l <"$saver_errors")"

# output_gone OUTPUT: the compositor no longer lists OUTPUT.
output_gone() { ! swaymsg -t get_outputs -r | jq -e ".[] | select(.name == \"$1\")" >/dev/null; }

# An output unplugged while the saver runs loses its surface: the other one, and the saver keeps
# running; its own, and the saver ends with status 0. Headless sway's outputs cannot be taken
# away, so these run in a sway nested in it, whose outputs are windows that can be closed. KWin's
# virtual outputs cannot be unplugged either, but they can be disabled, which takes them away from
# clients as unplugging does, and enabled again, which plugs them in.
if [[ ${1:-} == kwin ]]; then
    output_gone() { ! wayland-info 2>/dev/null | grep -qx "[[:space:]]*name: $1"; }
    unplug() { "${TAVIK_KWIN_OUTPUTS:?}" disable "$1" >/dev/null; }
    plug_in() {
        "$TAVIK_KWIN_OUTPUTS" enable "$1" >/dev/null
        echo "$1"
    }
    # KWin takes the pointer off an output it disables, and a saver that sees the pointer move
    # ends: the pointer goes onto the first output, which stays until the last.
    pointer move $((-2 * screen_width)) 0
else
    start_nested_sway 2
    first=${output_names[0]}
    second=${output_names[1]}
    plug_in() {
        swaymsg create_output >/dev/null
        echo WL-3
    }
fi
start_saver /s
wait_until 20 "the saver covers $first" saver_covers "$first"
wait_until 20 "$second is black" output_is_black "$second"
unplug "$second"
wait_until 10 "$second is gone" output_gone "$second"
check "the other output unplugged: still running" yes "$(running)"
# sway may show the output once more while it takes the other away: the saver covers it again.
wait_until 10 "the other output unplugged: still covering its own" saver_covers "$first"
plugged=$(plug_in "$second")
wait_until 20 "an output plugged in while it runs is black" output_is_black "$plugged"
check "an output plugged in: still running" yes "$(running)"
unplug "$first"
wait_saver_end "the saver's output unplugged:" &&
    check "the saver's output unplugged: exit status" 0 "$saver_exit"
check "nothing on standard error" "" "$(cat "$saver_errors")"

finish

# Shared by the tests that run the Linux program in a headless Wayland compositor: sway or KWin
# (which have the layer shell) or weston (which has not); in sway screenshots with grim, keys with
# wtype and the pointer through the tests' own virtual pointer, in KWin both through its fake
# input and screenshots through its own interface on its session bus. Sourced by each test script; CTest sets the
# environment (tests/wayland/CMakeLists.txt):
#   TAVIK_PROGRAM, TAVIK_MATCH, TAVIK_POINTER, TAVIK_INPUT_CASES, TAVIK_OUT, and for KWin
#   TAVIK_FAKE_INPUT and TAVIK_KWIN_SCREENSHOT
# sway refuses to run as root, so under root the compositor runs as nobody; its clients connect
# to its socket as whoever runs the test.
set -uo pipefail
wayland_tests=$(dirname "${BASH_SOURCE[0]}")
source "$wayland_tests/../lib/checks.sh"
source "$wayland_tests/../lib/display.sh"
source "$wayland_tests/../lib/program.sh"
source "$wayland_tests/../lib/compositors.sh"
: "${TAVIK_PROGRAM:?}" "${TAVIK_MATCH:?}" "${TAVIK_POINTER:?}" "${TAVIK_OUT:?}"
tavik_match=$TAVIK_MATCH
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET TAVIK_DISPLAY

work=$(mktemp -d)
chmod 755 "$work"
saver_errors=$work/stderr
compositor_log=$work/compositor.log
pointer_pid=
helper_pids=()

end_test() {
    local pid
    exec 7>&- 2>/dev/null
    for pid in $saver_pid $pointer_pid "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    stop_compositor
    rm -rf "$work"
}
trap end_test EXIT

# --- the compositor ---

# start_nested_sway OUTPUTS: a second sway inside the running one, with OUTPUTS outputs named
# WL-1, WL-2, ..., each a window of the outer sway; what follows talks to the inner one, and
# unplug OUTPUT closes an output's window, which takes the output away. A headless sway cannot
# take an output away: its outputs can be neither disabled nor unplugged.
start_nested_sway() {
    local outputs=$1 i config=$XDG_RUNTIME_DIR/nested.config outer_display=$WAYLAND_DISPLAY
    outer_swaysock=$SWAYSOCK
    echo "xwayland disable" >"$config"
    [[ -z $compositor_owner ]] || chown "$compositor_owner" "$config"
    (cd "$XDG_RUNTIME_DIR" && WLR_BACKENDS=wayland WLR_WL_OUTPUTS=$outputs WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 exec "${as_user[@]}" sway -c "$config") \
        >"$work/nested.log" 2>&1 &
    helper_pids+=($!)
    output_names=()
    for ((i = 1; i <= outputs; i++)); do output_names+=("WL-$i"); done
    wait_until 20 "the inner sway makes its socket" wayland_socket_ready "$outer_display" ||
        die "the inner sway did not start: $(tail -5 "$work/nested.log")"
    wait_until 20 "the inner sway answers" sway_ipc_ready "$outer_swaysock" ||
        die "the inner sway does not answer"
    wait_until 20 "the inner sway's outputs" inner_outputs_ready ||
        die "the inner sway's outputs: $(swaymsg -t get_outputs -r | jq -c '[.[] | .name]')"
}
inner_outputs_ready() {
    [[ $(swaymsg -t get_outputs -r | jq -r '[.[] | select(.active) | .name] | sort | join(" ")') == \
        "${output_names[*]}" ]]
}
unplug() { SWAYSOCK=$outer_swaysock swaymsg "[title=\"wlroots - $1\"]" kill >/dev/null; }

# --- the program ---

# --- pictures ---

# screenshot FILE [OUTPUT]: what an output shows (the first one by default), the pointer left
# out; grim -c draws it in as well (screenshot_with_pointer).
screenshot() {
    if [[ ${output_names[0]} == headless ]]; then
        weston_screenshot "$1"
    elif [[ ${output_names[0]} == Virtual-* ]]; then
        kwin_screenshot "$1" "${2:-${output_names[0]}}"
    else
        grim -o "${2:-${output_names[0]}}" "$1"
    fi
}
# kwin_screenshot FILE OUTPUT [--with-pointer]
kwin_screenshot() {
    "${TAVIK_KWIN_SCREENSHOT:?}" ${3:-} "$2" "$work/kwin-shot.ppm" && convert "$work/kwin-shot.ppm" "PNG24:$1"
}
weston_screenshot() {
    local shots=$work/shots
    rm -rf "$shots" && mkdir -p "$shots" &&
        (cd "$shots" && weston-screenshooter >/dev/null 2>&1) &&
        mv "$shots"/wayland-screenshot-*.png "$1"
}
screenshot_with_pointer() {
    if [[ ${output_names[0]} == Virtual-* ]]; then
        kwin_screenshot "$1" "${2:-${output_names[0]}}" --with-pointer
    else
        grim -c -o "${2:-${output_names[0]}}" "$1"
    fi
}

# The colour of every pixel of a picture, one line of "COUNT COLOUR" per colour.
colours_of() { convert "$1" -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*(#[0-9A-F]{6}).*/\1 \2/'; }

# output_is_black OUTPUT: every pixel of the output is black.
output_is_black() {
    screenshot "$work/black.png" "$1" &&
        [[ $(colours_of "$work/black.png") =~ ^[0-9]+\ \#000000$ ]]
}

# The saver covers an output (the first by default) once it shows black with the white line
# drawn, and nothing of the compositor's own grey background.
saver_covers() {
    screenshot "$work/cover.png" "${1:-${output_names[0]}}" || return 1
    local colours
    colours=$(colours_of "$work/cover.png")
    grep -q ' #000000$' <<<"$colours" && grep -q ' #FFFFFF$' <<<"$colours" &&
        ! grep -q ' #3F3F3F$' <<<"$colours"
}
wait_saver_covers() { wait_until 20 "the saver covers the screen" saver_covers; }

# --- input ---

# start_helper NAME FD PROGRAM: a helper that takes commands (tell, below) on FD as its standard
# input and writes "ready" to $work/NAME.out once it can; its process id goes to helper_pid.
start_helper() {
    local name=$1 fd=$2 program=$3
    mkfifo "$work/$name.in"
    "$program" <"$work/$name.in" >"$work/$name.out" 2>&1 &
    helper_pid=$!
    eval "exec $fd>\"\$work/\$name.in\""
    wait_until 10 "the $name is ready" grep -q '^ready' "$work/$name.out" ||
        die "no $name: $(cat "$work/$name.out")"
}

# start_pointer: the tests' virtual pointer, alive until the test ends; commands go to it
# through pointer (below). In KWin it is KWin's fake input, which takes keys as well (kwin_key).
start_pointer() {
    if [[ ${output_names[0]} == Virtual-* ]]; then
        start_helper pointer 7 "${TAVIK_FAKE_INPUT:?}"
    else
        start_helper pointer 7 "$TAVIK_POINTER"
    fi
    pointer_pid=$helper_pid
}

# tell NAME FD COMMAND...: one command to a helper that reads its commands from FD and writes
# "done" to $work/NAME.out once the compositor has seen each; returns once it has seen this one.
tell() {
    local name=$1 fd=$2 done_before
    shift 2
    done_before=$(grep -c '^done' "$work/$name.out")
    echo "$*" >&"$fd"
    wait_until 10 "the $name did $*" helper_did "$name" $((done_before + 1))
}
helper_did() { (($(grep -c '^done' "$work/$1.out") >= $2)); }

# pointer COMMAND...: one command to the virtual pointer (move DX DY, button CODE, wheel AXIS
# STEPS).
pointer() { tell pointer 7 "$@"; }

key() { wtype -s 50 "$@"; }
# kwin_key CODE[+CODE...]: keys pressed together through KWin's fake input, by their evdev codes.
kwin_key() { pointer key "$1"; }

# A headless Wayland compositor's user and session, and a headless sway or weston, for the
# Wayland tests (tests/wayland/lib.sh) and the measurement on Wayland (bench/measure-wayland.sh).
# Sourced after checks.sh; the sourcing script sets work (a directory others may enter, mode 755)
# and compositor_log, and ends compositor_pid when it ends.
#   "${as_user[@]}" COMMAND...     runs COMMAND as the compositor's user
#   make_runtime_dir               XDG_RUNTIME_DIR in work, as Wayland wants it
#   start_sway WIDTH HEIGHT [N]    sway with N outputs of that size, answering
#   start_sway_outputs MODE[:SCALE[:TURN]]...  sway with one output per argument, answering
#   start_weston WIDTH HEIGHT [SCALE [RENDERER]]  weston with one output, its socket there
#   start_kwin WIDTH HEIGHT [SCALE [OUTPUTS]]  KWin with OUTPUTS virtual outputs, on a bus of its own
#   stop_compositor
# sway refuses to run as root, so under root the compositor runs as nobody; KWin runs as whoever
# runs the test, as its screenshots go to its clients on its session bus.

compositor_pid=
compositor_child= # the compositor itself, where compositor_pid is the session that runs it
screen_width=
screen_height=
output_names=()
sway_outputs= # what sway is to report of its outputs: a line "NAME WIDTHxHEIGHT SCALE TURN" each

# "${as_user[@]}" COMMAND...: runs COMMAND as the compositor's user.
if ((EUID == 0)); then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    compositor_owner=nobody:nogroup
else
    as_user=()
    compositor_owner=
fi

# A runtime directory for the compositor, owned by its user, mode 0700 as Wayland wants.
make_runtime_dir() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    [[ -z $compositor_owner ]] || chown "$compositor_owner" "$XDG_RUNTIME_DIR"
}

# wayland_socket_ready [EXCEPT]: a compositor's socket is there, other than the one named EXCEPT;
# sets WAYLAND_DISPLAY to it.
wayland_socket_ready() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
        [[ -S $socket && ${socket##*/} != "${1:-}" ]] || continue
        export WAYLAND_DISPLAY=${socket##*/}
        return 0
    done
    return 1
}

# sway_outputs_ready: sway reports every output with the mode, scale and turn asked for.
sway_outputs_ready() {
    [[ $(swaymsg -t get_outputs -r 2>/dev/null |
        jq -r '.[] | select(.active) |
            "\(.name) \(.current_mode.width)x\(.current_mode.height) \(.scale) \(.transform)"' |
        sort) == "$(sort <<<"$sway_outputs")" ]]
}

# start_sway WIDTH HEIGHT [OUTPUTS]: a headless sway with OUTPUTS outputs (1 by default) of that
# size side by side, named HEADLESS-1, HEADLESS-2, ...; sets WAYLAND_DISPLAY, SWAYSOCK,
# screen_width, screen_height and output_names.
start_sway() {
    local width=$1 height=$2 outputs=${3:-1} i modes=()
    for ((i = 1; i <= outputs; i++)); do modes+=("${width}x${height}"); done
    start_sway_outputs "${modes[@]}"
}

# start_sway_outputs MODE[:SCALE[:TURN]]...: a headless sway with an output per argument, of that
# mode (WIDTHxHEIGHT, in device pixels) at that scale (1 by default), turned by TURN degrees
# (normal, 90, 180 or 270), side by side in sway's logical space (where an output is its turned
# mode over its scale), named HEADLESS-1, HEADLESS-2, ...; sets WAYLAND_DISPLAY, SWAYSOCK and
# output_names, and screen_width and screen_height to the first output's turned mode: what a
# screenshot of it holds.
start_sway_outputs() {
    local spec mode scale turn wide x=0 i=0 config
    make_runtime_dir
    config=$XDG_RUNTIME_DIR/sway.config
    output_names=()
    sway_outputs=
    echo "xwayland disable" >"$config"
    for spec in "$@"; do
        i=$((i + 1))
        IFS=: read -r mode scale turn <<<"$spec"
        scale=${scale:-1}
        turn=${turn:-normal}
        echo "output HEADLESS-$i mode $mode scale $scale transform $turn position $x 0" >>"$config"
        output_names+=("HEADLESS-$i")
        sway_outputs+="${sway_outputs:+$'\n'}HEADLESS-$i $mode $scale $turn"
        wide=${mode%x*}
        [[ $turn != 90 && $turn != 270 ]] || wide=${mode#*x}
        x=$((x + $(awk "BEGIN { print int($wide / $scale) }")))
        if ((i == 1)); then
            screen_width=$wide
            screen_height=$((${mode%x*} * ${mode#*x} / wide))
        fi
    done
    [[ -z $compositor_owner ]] || chown "$compositor_owner" "$config"
    (cd "$XDG_RUNTIME_DIR" && WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$# exec "${as_user[@]}" sway -c "$config") \
        >"$compositor_log" 2>&1 &
    compositor_pid=$!
    wait_until 20 "sway makes its socket" wayland_socket_ready || die "sway did not start: $(tail -5 "$compositor_log")"
    wait_until 20 "sway answers" sway_ipc_ready || die "sway does not answer"
    wait_until 20 "sway's outputs are $*" sway_outputs_ready ||
        die "sway's outputs: $(swaymsg -t get_outputs -r | jq -c '[.[] | [.current_mode, .scale]]')"
}

# sway_ipc_ready [EXCEPT]: a sway answers on an IPC socket other than EXCEPT; sets SWAYSOCK to it.
sway_ipc_ready() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
        [[ -S $socket && $socket != "${1:-}" ]] || continue
        export SWAYSOCK=$socket
        swaymsg -t get_version >/dev/null 2>&1 && return 0
    done
    return 1
}

# start_weston WIDTH HEIGHT [SCALE [RENDERER]]: a headless weston with one output of that many
# pixels, at that scale (1 by default; it divides both), and no layer shell, drawing with the GL
# renderer (the default) or pixman; weston's headless output draws nothing without one. With GL,
# --debug lets weston-screenshooter take screenshots. The GL renderer runs on Mesa's software
# rasterizer here: under weston 10's headless pixman renderer the screenshooter never finishes,
# whatever the clients (weston's own weston-simple-shm alike).
start_weston() {
    local width=$1 height=$2 scale=${3:-1} renderer=${4:-gl} debug=()
    make_runtime_dir
    screen_width=$width
    screen_height=$height
    output_names=(headless)
    [[ $renderer != gl ]] || debug=(--debug)
    (cd "$XDG_RUNTIME_DIR" && exec "${as_user[@]}" weston --backend=headless-backend.so \
        --use-"$renderer" "${debug[@]}" --width=$((width / scale)) --height=$((height / scale)) \
        --scale="$scale" --socket=wayland-1 \
        --idle-time=0) \
        >"$compositor_log" 2>&1 &
    compositor_pid=$!
    wait_until 20 "weston makes its socket" wayland_socket_ready || die "weston did not start: $(tail -5 "$compositor_log")"
}

# start_kwin WIDTH HEIGHT [SCALE [OUTPUTS]]: KWin's virtual backend with OUTPUTS outputs (1 by
# default) of WIDTH x HEIGHT units each at SCALE (1 by default), named Virtual-0, Virtual-1, ...
# side by side, in a D-Bus session of its own, with a home of its own, where it writes its
# configuration and cache; sets WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS (KWin's bus, where its
# screenshots are), output_names, and screen_width and screen_height to an output's pixels.
# KWin's restricted globals (fake input) and screenshots are open to every client. The
# installed binary carries a file capability that containers refuse; a plain copy runs.
# KWIN_COMPOSE=Q or O, when set, is passed on: KWin then loads no effects, and so takes no
# screenshots.
start_kwin() {
    local width=$1 height=$2 scale=${3:-1} outputs=${4:-1} i home=$work/kwin-home
    export XDG_RUNTIME_DIR=$work/kwin-runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    mkdir -p "$home"
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    screen_width=$(awk "BEGIN { print int($width * $scale + 0.5) }")
    screen_height=$(awk "BEGIN { print int($height * $scale + 0.5) }")
    output_names=()
    for ((i = 0; i < outputs; i++)); do output_names+=("Virtual-$i"); done
    (cd "$XDG_RUNTIME_DIR" && HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
        XDG_DATA_HOME=$home/data KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 exec dbus-run-session -- sh -c \
        'echo "$$ $DBUS_SESSION_BUS_ADDRESS" >kwin.session && exec "$@"' kwin "$work/kwin_wayland" \
        --virtual --socket wayland-1 --width "$width" --height "$height" --scale "$scale" \
        --output-count "$outputs" --no-lockscreen --no-global-shortcuts --no-kactivities) \
        >"$compositor_log" 2>&1 &
    compositor_pid=$!
    wait_until 20 "KWin makes its socket" wayland_socket_ready ||
        die "KWin did not start: $(tail -5 "$compositor_log")"
    read -r compositor_child DBUS_SESSION_BUS_ADDRESS <"$XDG_RUNTIME_DIR/kwin.session"
    export DBUS_SESSION_BUS_ADDRESS
}

# Nothing when none runs: an exit trap stops the compositor again after its caller has, and a
# kill of no process would end that trap, and its script, with status 1.
stop_compositor() {
    [[ -n ${compositor_pid:-} ]] || return 0
    kill "${compositor_child:-$compositor_pid}" 2>/dev/null
    # A session that ran KWin ends with its status, a signal's: no failure of the caller's.
    wait "$compositor_pid" 2>/dev/null || true
    compositor_pid=
    compositor_child=
}

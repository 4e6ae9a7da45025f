# A headless Wayland compositor's user and session, and a headless sway, for the Wayland tests
# (tests/wayland/lib.sh) and the measurement on Wayland (bench/measure-wayland.sh). Sourced after
# checks.sh; the sourcing script sets work (a directory others may enter, mode 755) and
# compositor_log, and ends compositor_pid when it ends.
#   "${as_user[@]}" COMMAND...     runs COMMAND as the compositor's user
#   make_runtime_dir               XDG_RUNTIME_DIR in work, as Wayland wants it
#   start_sway WIDTH HEIGHT [N]    sway with N outputs of that size, answering
#   stop_compositor
# sway refuses to run as root, so under root the compositor runs as nobody.

compositor_pid=
screen_width=
screen_height=
output_names=()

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

# sway_outputs_ready: sway reports every output at the size asked for.
sway_outputs_ready() {
    local sizes
    sizes=$(swaymsg -t get_outputs -r 2>/dev/null |
        jq -r '.[] | select(.active) | "\(.current_mode.width)x\(.current_mode.height)"' |
        sort | uniq -c | awk '{print $1" "$2}')
    [[ $sizes == "${#output_names[@]} ${screen_width}x${screen_height}" ]]
}

# start_sway WIDTH HEIGHT [OUTPUTS]: a headless sway with OUTPUTS outputs (1 by default) of that
# size side by side, named HEADLESS-1, HEADLESS-2, ...; sets WAYLAND_DISPLAY, SWAYSOCK,
# screen_width, screen_height and output_names.
start_sway() {
    local width=$1 height=$2 outputs=${3:-1} i config
    make_runtime_dir
    config=$XDG_RUNTIME_DIR/sway.config
    {
        echo "xwayland disable"
        for ((i = 1; i <= outputs; i++)); do
            echo "output HEADLESS-$i mode ${width}x${height} position $(((i - 1) * width)) 0"
        done
    } >"$config"
    [[ -z $compositor_owner ]] || chown "$compositor_owner" "$config"
    screen_width=$width
    screen_height=$height
    output_names=()
    for ((i = 1; i <= outputs; i++)); do output_names+=("HEADLESS-$i"); done
    (cd "$XDG_RUNTIME_DIR" && WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$outputs exec "${as_user[@]}" sway -c "$config") \
        >"$compositor_log" 2>&1 &
    compositor_pid=$!
    wait_until 20 "sway makes its socket" wayland_socket_ready || die "sway did not start: $(tail -5 "$compositor_log")"
    wait_until 20 "sway answers" sway_ipc_ready || die "sway does not answer"
    wait_until 20 "sway's outputs are ${width}x${height}" sway_outputs_ready ||
        die "sway's outputs: $(swaymsg -t get_outputs -r | jq -c '[.[] | .current_mode]')"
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

stop_compositor() {
    kill "$compositor_pid" 2>/dev/null
    wait "$compositor_pid" 2>/dev/null
    compositor_pid=
}

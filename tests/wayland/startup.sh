#!/usr/bin/env bash
# The start-up window on Wayland is a toplevel as on X11: 227 x 53, centred on the output, with
# its caption, for a tenth of a second; then the saver covers the output, or, on anything but
# "/s", the program ends. The window lives too briefly to be asked about, so sway's window events
# tell of it: each carries the window as the tree has it.
source "$(dirname "$0")/lib.sh"

start_sway 640 480

# watch_windows: sway's window events from now on, one JSON object each, in $work/windows.
watch_windows() {
    kill "${helper_pids[@]}" 2>/dev/null
    helper_pids=()
    swaymsg -t subscribe -m '["window", "tick"]' >"$work/windows" 2>&1 &
    helper_pids+=($!)
    # A subscription to ticks begins with one: the subscription is in place.
    wait_until 10 "sway takes the subscription" grep -q '"first": true' "$work/windows"
}
window_closed() { jq -e 'select(.change == "close")' "$work/windows" >/dev/null 2>&1; }
# The window as the tree had it when it closed: name, app_id and rectangle.
closed_window() {
    jq -r 'select(.change == "close") | .container |
        "\(.name) | \(.app_id) | \(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"' \
        "$work/windows"
}

expected="Tavik v1.0 Dasko Morvel | tavik | $(((screen_width - 227) / 2)),$(((screen_height - 53) / 2)) 227x53"
for args in /s /c; do
    watch_windows
    start_saver "$args"
    wait_until 10 "[$args] the start-up window shows and closes" window_closed
    check "[$args] the start-up window: caption | app_id | place and size" "$expected" \
        "$(closed_window)"
    if [[ $args == /s ]]; then
        wait_saver_covers
        kill -TERM "$saver_pid"
    fi
    wait_saver_end "[$args]" && check "[$args] exit status" 0 "$saver_exit"
    check "[$args] nothing on standard error" "" "$(cat "$saver_errors")"
done

finish

#!/usr/bin/env bash
# startup.sh [MODE[:SCALE]]: the start-up window on Wayland is a toplevel as on X11: 227 x 53,
# centred on the output (640x480 at 1 by default), with its caption, for a tenth of a second;
# then the saver covers the output, or, on anything but "/s", the program ends. At a scale it is
# drawn at the output's pixels, as Windows draws it for a monitor's DPI: it takes 227 x 53 units
# of the compositor's space, and its text is sharp. The window lives too briefly to be asked
# about, so sway's window events tell of it: each carries the window as the tree has it; and the
# program is stopped as sway tells that the window shows, for a screenshot of it.
source "$(dirname "$0")/lib.sh"

start_sway_outputs "${1:-640x480}"
scale=1
[[ ${1:-} != *:* ]] || scale=${1#*:}
scaled() { awk "BEGIN { print int($1 * $scale) }"; }
units() { awk "BEGIN { print int($1 / $scale) }"; }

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

width=$(units "$screen_width")
height=$(units "$screen_height")
expected="Tavik v1.0 Dasko Morvel | tavik | $(((width - 227) / 2)),$(((height - 53) / 2)) 227x53"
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

# stop_on_map: sway's window events from now on, as watch_windows; the program whose window
# sway maps is stopped at once, for a screenshot of what it shows. It maps a window with its
# first picture, which it sends once the window is painted.
stop_on_map() {
    watch_windows
    swaymsg -t subscribe -m '["window"]' | while read -r event; do
        if [[ $event =~ \"change\":\ *\"new\" && $event =~ \"pid\":\ *([0-9]+) ]]; then
            kill -STOP "${BASH_REMATCH[1]}"
            break
        fi
    done &
    helper_pids+=($!)
}
process_stopped() { [[ $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) == T ]]; }
# The window shows once the output holds more than sway's grey; window.png is then what it shows
# of the window alone, and box its WIDTHxHEIGHT+X+Y.
window_shows() {
    screenshot "$work/output.png" && [[ $(colours_of "$work/output.png" | wc -l) -gt 1 ]] &&
        box=$(convert "$work/output.png" -format %@ info:) &&
        convert "$work/output.png" -crop "$box" +repage "$work/window.png"
}

# Two pixels side by side differ in grey by at most half a step of the picture's when a smooth
# stretch spreads it over two; text drawn at the output's own pixels has steeper edges.
steepest_step() {
    convert "$1" -colorspace gray \( +clone -roll +1+0 \) -compose difference -composite \
        -crop "$(($2 - 1))x$3+1+0" +repage -format '%[fx:round(maxima * 255)]' info:
}
# A picture stretched to twice its size by repeating pixels equals every other of its pixels,
# doubled.
undoubled_pixels() {
    convert "$1" -sample 50% -sample "$2x$3!" "$work/doubled.png" &&
        compare -metric AE "$1" "$work/doubled.png" null: 2>&1
}
# more_than LIMIT VALUE: yes, or no with the value.
more_than() { [[ $2 =~ ^[0-9]+$ ]] && (($2 > $1)) && echo yes || echo "no: $2"; }

stop_on_map
start_saver /c
wait_until 10 "the start-up window shows, and the program stops" process_stopped "$saver_pid"
wait_until 10 "the screenshot shows the window" window_shows
size=${box%%+*}
check "the start-up window in the screenshot: size in pixels" "$(scaled 227)x$(scaled 53)" "$size"
# Black text on silver: a step of 192.
check "the start-up window's text has edges steeper than a stretch's" yes \
    "$(more_than 128 "$(steepest_step "$work/window.png" "${size%x*}" "${size#*x}")")"
check "the start-up window is no picture stretched by repeating pixels" yes \
    "$(more_than 0 "$(undoubled_pixels "$work/window.png" "${size%x*}" "${size#*x}")")"
kill -CONT "$saver_pid"
wait_saver_end "[/c] stopped, then let go" &&
    check "[/c] stopped, then let go: exit status" 0 "$saver_exit"

finish

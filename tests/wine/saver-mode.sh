#!/usr/bin/env bash
# The saver's window while it runs: the whole screen, no caption or frame, above everything, no
# pointer, the taskbar hidden; and the taskbar and pointer back once it has ended.
source "$(dirname "$0")/lib.sh"

start_session 1024 768
check "taskbar visible before" 1 "$(probe taskbar | value visible)"
check "pointer before: a cursor" 0 "$(probe cursor | value null)"

run_covering_saver || die "the saver did not start"
window=$(probe window)
check "window rectangle" "0,0,1024,768" "$(value rect <<<"$window")"
check "client area" "0,0,1024,768" "$(value client <<<"$window")"
check "caption bar" 0 "$(value caption <<<"$window")"
check "sizing frame" 0 "$(value thickframe <<<"$window")"
check "popup (no frame)" 1 "$(value popup <<<"$window")"
check "topmost" 1 "$(value topmost <<<"$window")"
check "visible" 1 "$(value visible <<<"$window")"
check "foreground" 1 "$(value foreground <<<"$window")"
check "pointer while saving: no cursor" 1 "$(probe cursor | value null)"
check "taskbar while saving" 0 "$(probe taskbar | value visible)"

xdotool key shift
wait_saver_end "saver mode:" || stop_saver
check "exit code" 0 "$saver_exit"
check "taskbar visible after" 1 "$(probe taskbar | value visible)"
check "window gone after" 0 "$(probe window | value found)"
check "pointer after: a cursor" 0 "$(probe cursor | value null)"

finish

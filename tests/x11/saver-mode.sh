#!/usr/bin/env bash
# `tavik /s` without a window manager: its window over the whole screen, borderless, above every
# other, with the keyboard and the pointer, the pointer hidden; another program's window left as
# it was; a window that covered part of the saver leaves no trace once it goes; and afterwards
# the pointer shows and nothing is held.
source "$(dirname "$0")/lib.sh"

start_display 1024 768
check "pointer before: shows" 1 "$(pointer_visible)"

# Another program's window, like a panel: the saver covers it and leaves it as it was.
start_window other 300 40
other_before=$(probe attributes "$other_id")

start_saver /s
wait_saver_covers || die "the saver did not start: $(cat "$saver_errors")"
window=$(probe window "$saver_pid")
check "window rectangle" "0,0,1024,768" "$(value rect <<<"$window")"
check "border" 0 "$(value border <<<"$window")"
check "above every other window" 1 "$(value top <<<"$window")"
check "keyboard focus" 1 "$(value focus <<<"$window")"
grabs=$(probe grabs)
check "keyboard held" grabbed "$(value keyboard <<<"$grabs")"
check "pointer held" grabbed "$(value pointer <<<"$grabs")"
wait_until 10 "the pointer is hidden" pointer_hidden && pass "pointer while saving: hidden"
check "the other program's window while saving" "$other_before" "$(probe attributes "$other_id")"

# A window over part of the saver and under the pointer, gone again. The pointer comes back
# over the saver without having moved, which the window system reports to it as a move to
# where the pointer is: the saver goes on. It repaints what it uncovers, and the screen is a
# frame of the simulated saver once more.
eval "$(xdotool getmouselocation --shell)"
start_window cover $((X + 50)) $((Y + 50))
sleep 0.5
stop_window cover
sleep 0.5
check "a window appeared under the pointer and went: still running" yes "$(running)"
least_frame=$((screen_width / 8 + 10))
check_screen_is_frame "after a window over it has gone, the screen" \
    "$TAVIK_OUT/saver-mode-uncovered" "$least_frame"

xdotool key shift
wait_saver_end "saver mode:" || stop_saver
check "exit status" 0 "$saver_exit"
check "nothing on standard error" "" "$(cat "$saver_errors")"
check "pointer after: shows" 1 "$(pointer_visible)"
grabs=$(probe grabs)
check "keyboard after" free "$(value keyboard <<<"$grabs")"
check "pointer after" free "$(value pointer <<<"$grabs")"
check "the other program's window after" "$other_before" "$(probe attributes "$other_id")"
stop_window other

# Told to close by a signal, the saver gives the pointer back just the same.
start_saver /s
wait_saver_covers || die "the saver did not start again"
wait_until 10 "the pointer is hidden" pointer_hidden
kill -TERM "$saver_pid"
wait_saver_end "SIGTERM:" || stop_saver
check "SIGTERM: exit status" 0 "$saver_exit"
check "SIGTERM: pointer after" 1 "$(pointer_visible)"

finish

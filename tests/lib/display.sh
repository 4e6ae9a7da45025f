# A virtual X display (Xvfb), and pictures of it: for the tests (sourced after checks.sh), the
# run command and the measurement, which all pick their display here.
#   start_display WIDTH HEIGHT [XVFB-OPTION...]  a screen of that size; sets DISPLAY,
#                                                 screen_width, screen_height and xvfb_pid;
#                                                 false, with a message, when none starts
#   start_two_screens W0 H0 W1 H1                 a display of two screens, the pointer on the
#                                                 first; looks at the second (on_screen)
#   on_screen N WIDTH HEIGHT                      what follows looks at screen N, of that size:
#                                                 DISPLAY, screen_width and screen_height
#   stop_display
#   screenshot FILE [WIDTH HEIGHT [LEFT TOP]]     the screen, or its WIDTH x HEIGHT at LEFT,TOP
#   wait_screen_is_frame OUTDIR LEAST_FRAME       the screen is a frame of the simulated saver
#   check_screen_is_frame WHAT OUTDIR LEAST_FRAME the same, as a check
# Unless told otherwise, these three look at screen_width x screen_height at
# screen_left,screen_top (0,0 unless set): the whole screen, or one monitor of it.

xvfb_pid=
screen_width=
screen_height=

# display_ready N: our server has display N and answers. The lock file names the server that holds
# the number; without that check, a server that lost the number to another could seem ready, as
# the other answers, and two tests would share one display.
display_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null &&
        [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$xvfb_pid" ]] &&
        xdpyinfo >/dev/null 2>&1
}

# Picks a free display among :200..:299: not one whose lock file or socket exists. Two programs
# may pick the same number at once: the one whose server cannot take it tries the next.
# -noreset: a server resets itself when its last client leaves, and for that while refuses new
# ones; the readiness check is such a client. Safe under set -e.
start_display() {
    local width=$1 height=$2 n first=$((200 + RANDOM % 100))
    shift 2
    for ((i = 0; i < 100; i++)); do
        n=$((200 + (first - 200 + i) % 100))
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset "$@" >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 100); do
            if display_ready "$n"; then
                screen_width=$width
                screen_height=$height
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break # another server took the number
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    xvfb_pid=
    echo "no virtual display could be started on :200..:299" >&2
    return 1
}

# XScreenSaver runs a hack on every screen of a display, and the pointer is on one of them.
start_two_screens() {
    start_display "$1" "$2" -screen 1 "${3}x${4}x24" || return 1
    on_screen 1 "$3" "$4"
}

on_screen() {
    export DISPLAY=${DISPLAY%.*}.$1
    screen_width=$2
    screen_height=$3
}

stop_display() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}

screenshot() {
    local width=${2:-$screen_width} height=${3:-$screen_height}
    local left=${4:-${screen_left:-0}} top=${5:-${screen_top:-0}}
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "PNG24:$1"
}

# wait_screen_is_frame OUTDIR LEAST_FRAME: waits, up to a minute, until a screenshot of the
# screen equals, pixel for pixel, the simulated saver's screen after frame LEAST_FRAME or a later
# one, and puts that frame's number in matched_frame. The landscape is the same on every run, so
# tavik-match ($tavik_match) finds that frame. A capture may hold half of a frame being drawn,
# so five captures may show no frame at all before it gives up, leaving in OUTDIR the closest
# frame (expected.png), the capture (actual.png) and their difference (diff.png). A capture of
# one colour that is no frame is what was there before the program drew (a window's own
# background): it waits on without counting it.
wait_screen_is_frame() {
    local out=$1 least=$2 answer status attempts=0 deadline=$((SECONDS + 60))
    matched_frame=
    mkdir -p "$out"
    while ((SECONDS < deadline && attempts < 5)); do
        screenshot "$out/shot.png" || die "no screenshot of $DISPLAY"
        answer=$("${tavik_match:?}" --size "${screen_width}x${screen_height}" \
            --max-frames "$(latest_frame)" "$out/shot.png" "$out")
        status=$?
        echo "$answer"
        if ((status == 0)); then
            if ((${answer#frame } >= least)); then
                matched_frame=${answer#frame }
                rm -f "$out"/{shot,expected,actual,diff}.png
                return 0
            fi
            sleep 0.5 # before LEAST_FRAME, waiting is all there is to do
            continue
        fi
        ((status == 1)) || die "tavik-match failed: $answer"
        [[ $(identify -format %k "$out/shot.png") == 1 ]] || attempts=$((attempts + 1))
        sleep 0.2
    done
    return 1
}

# latest_frame: the last frame a capture taken now can show. The saver's timer ticks at most
# every 20 ms, so a program started by start_saver (at $saver_started) is at most that many
# frames on, and twice that and 50 more leaves room to spare. Searching no further keeps a capture
# that is no frame (one taken before the program drew) from costing a search of 3000 frames:
# under a sanitizer and beside other tests, that search takes tens of seconds, and the minute
# would pass while the program went on to frames later still.
latest_frame() {
    local most=3000 elapsed_ms
    [[ -n ${saver_started:-} ]] || { echo "$most"; return; }
    elapsed_ms=$(((${EPOCHREALTIME/./} - ${saver_started/./}) / 1000))
    local frames=$((elapsed_ms / 10 + 50))
    echo $((frames < most ? frames : most))
}

# check_screen_is_frame WHAT OUTDIR LEAST_FRAME: the check that wait_screen_is_frame succeeds;
# WHAT names the screen in its line.
check_screen_is_frame() {
    if wait_screen_is_frame "$2" "$3"; then
        pass "$1 is the simulated frame $matched_frame"
    else
        fail "$1: no capture is a simulated frame of $3 or more; see $2/expected.png (the closest frame), actual.png and diff.png"
    fi
}

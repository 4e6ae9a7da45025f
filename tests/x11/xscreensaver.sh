#!/usr/bin/env bash
# XScreenSaver's own daemon runs the installed Tavik as one of its hacks, from the line README.md
# gives for ~/.xscreensaver: the screen then shows the simulated saver's picture, and a key
# press makes the daemon end it. CTest sets TAVIK_BUILD (the build tree, installed into a
# temporary prefix here), TAVIK_MATCH (tavik-match), TAVIK_README and TAVIK_OUT (pictures of
# failures go there).
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/../lib/display.sh"
: "${TAVIK_BUILD:?}" "${TAVIK_MATCH:?}" "${TAVIK_README:?}" "${TAVIK_OUT:?}"
tavik_match=$TAVIK_MATCH

daemon_pid=
work=
end_test() {
    if [[ -n $daemon_pid ]]; then
        xscreensaver-command -exit >/dev/null 2>&1
        wait_until 10 "the daemon exits" process_gone "$daemon_pid" || kill "$daemon_pid" 2>/dev/null
        wait "$daemon_pid" 2>/dev/null
    fi
    stop_display
    [[ -n $work ]] && rm -rf "$work"
}
trap end_test EXIT

# The daemon refuses to start hacks as root; it runs as nobody then, who must be able to read
# and run everything below the work directory and to connect to the display (-ac).
work=$(mktemp -d /tmp/tavik-xscreensaver.XXXXXX) || die "no temporary directory"
chmod 755 "$work"
prefix=$work/usr
cmake --install "$TAVIK_BUILD" --prefix "$prefix" >/dev/null || die "cmake --install failed"
hack=$prefix/libexec/xscreensaver/tavik

# The README's line, with the program named by its path: this copy runs, whatever else is
# installed where the daemon looks for hacks.
entry=$(grep -E '^ +tavik .*\\n\\$' "$TAVIK_README")
[[ -n $entry && $(wc -l <<<"$entry") == 1 ]] ||
    die "README.md shows not one line for the programs: list of ~/.xscreensaver: '$entry'"
entry=${entry/tavik/$hack}
read -ra words <<<"${entry%\\n\\}"
command="${words[*]}" # its words, as the daemon splits them

home=$work/home
mkdir "$home"
cat >"$home/.xscreensaver" <<EOF
timeout:      0:10:00
cycle:        0:00:00
lock:         False
mode:         one
selected:     0
fade:         False
unfade:       False
splash:       False
dpmsEnabled:  False
programs:     \\
$entry

EOF
as_user=()
if (($(id -u) == 0)); then
    chown -R nobody "$home"
    as_user=(runuser -u nobody --)
fi
log=$work/daemon.log

start_display 1024 768 -ac
"${as_user[@]}" env -i DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} xscreensaver -no-splash -verbose >"$log" 2>&1 &
daemon_pid=$!

daemon_ready() { xscreensaver-command -time >/dev/null 2>&1; }
wait_until 30 "the daemon answers" daemon_ready || die "no daemon; its log: $(cat "$log")"

# The processes named tavik that the daemon started.
hacks() {
    ps -e -o pid=,ppid=,comm= | awk -v root="$daemon_pid" '
        { parent[$1] = $2; name[$1] = $3 }
        END {
            for (pid in parent) {
                if (name[pid] != "tavik") continue
                for (p = parent[pid]; p > 1; p = parent[p])
                    if (p == root) { print pid; break }
            }
        }'
}
one_hack() { [[ $(hacks | wc -l) == 1 ]]; }

xscreensaver-command -select 1 >/dev/null || die "xscreensaver-command -select failed"
wait_until 30 "the daemon starts the hack" one_hack || die "no hack; the daemon's log: $(cat "$log")"
pid=$(hacks)
check "the hack's program" "$hack" "$(readlink "/proc/$pid/exe")"
check "the hack's command line" "$command" "$(tr '\0' ' ' <"/proc/$pid/cmdline" | sed 's/ $//')"

out=$TAVIK_OUT/xscreensaver
rm -rf "$out"
least_frame=$((screen_width / 8 + 10))
check_screen_is_frame "the screen under the daemon" "$out" "$least_frame"
check "the hack the daemon runs, after the captures" "$pid" "$(hacks)"

xdotool key shift
wait_until 10 "the hack ends on a key press" process_gone "$pid"
check "hacks still running after the key press" "" "$(hacks)"
check "times the daemon started the hack" 1 "$(grep -cF "forked \"$command\"" "$log")"
# The daemon names the hack's program in brackets when it says what became of it: only that it
# stopped it may be said.
reports=$(grep -F "($hack)" "$log" | grep -v ": killing pid [0-9]* ($hack)\$")
check "the daemon's reports of the hack failing" "" "$reports"

finish

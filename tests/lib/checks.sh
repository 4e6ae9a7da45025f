# Checks that count failures, and waiting on conditions, for the test scripts that run the real
# programs: each check prints what it checked, and finish ends the test, failed when any failed.

failures=0

pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Stops the test at once: what follows cannot run.
die() {
    echo "ERROR: $*" >&2
    exit 1
}
# check WHAT EXPECTED ACTUAL
check() {
    if [[ $2 == "$3" ]]; then
        pass "$1: $3"
    else
        fail "$1: expected '$2', got '$3'"
    fi
}
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# holds_within SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; false
# when SECONDS pass first.
holds_within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# wait_until SECONDS WHAT COMMAND...: holds_within, failing the check WHAT when SECONDS pass first.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    holds_within "$seconds" "$@" && return 0
    fail "$what: not within ${seconds}s"
    return 1
}

# process_gone PID: true once the process has ended. An ended process may linger as a zombie
# for a while before its parent reaps it, so its state counts, not whether it can be signalled.
process_gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [[ ${stat%% *} == Z ]]
}

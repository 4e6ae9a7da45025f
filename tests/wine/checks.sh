# Checks that count failures, for the test scripts of the Windows build: each prints what it
# checked, and finish ends the test, failed when any check failed.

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

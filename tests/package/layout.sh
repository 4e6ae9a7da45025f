#!/usr/bin/env bash
# `cmake --install` into a staging directory (DESTDIR) puts the program where XScreenSaver's
# daemon looks for hacks, its description where the settings tool looks for one, its manual page
# in section 6 and the entries that start it at login when idle, and nothing else; and each of
# them is whole. CTest sets TAVIK_BUILD (the build tree) and TAVIK_VERSION.
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/installed.sh"
: "${TAVIK_BUILD:?}" "${TAVIK_VERSION:?}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Any prefix: what lies below it is what counts.
prefix=/opt/tavik-test
DESTDIR=$stage cmake --install "$TAVIK_BUILD" --prefix "$prefix" >/dev/null ||
    die "cmake --install failed"

check "the installed files, with their modes" \
    "$(printf '%s\n' \
        "opt/tavik-test/bin/tavik 777" \
        "opt/tavik-test/lib/systemd/user/tavik-idle.service 644" \
        "opt/tavik-test/libexec/xscreensaver/tavik 755" \
        "opt/tavik-test/share/man/man6/tavik.6x.gz 644" \
        "opt/tavik-test/share/tavik/tavik-idle.desktop 644" \
        "opt/tavik-test/share/xscreensaver/config/tavik.xml 644")" \
    "$(find "$stage" -not -type d -printf '%P %m\n' | sort)"
check "the program on the PATH is the hack" ../libexec/xscreensaver/tavik \
    "$(readlink "$stage$prefix/bin/tavik")"

check_installed "$stage$prefix" "$prefix"
finish

# Checks of an installed Tavik below ROOT (a prefix in a staging directory, or an unpacked
# package's /usr): the program runs, its description is one XScreenSaver's settings tool reads,
# its manual page is well formed and says what the program does, and its entries for starting at
# login run it when idle. Sourced after checks.sh; needs TAVIK_VERSION.

# check_installed ROOT PREFIX: PREFIX is where ROOT will stand once installed.
check_installed() {
    local root=$1 prefix=$2
    local program=$root/libexec/xscreensaver/tavik
    local xml=$root/share/xscreensaver/config/tavik.xml
    local man=$root/share/man/man6/tavik.6x.gz
    check_program "$program"
    check_description "$xml"
    check_manual "$man" "$program_usage"
    check_session_entries "$root" "$prefix/bin/tavik"
}

# check_session_entries ROOT PROGRAM: the autostart entry and the systemd user unit run
# PROGRAM, the installed path of the program on the PATH, when idle; the entry is a valid one.
check_session_entries() {
    local desktop=$1/share/tavik/tavik-idle.desktop unit=$1/lib/systemd/user/tavik-idle.service
    check "desktop-file-validate's words on the autostart entry" "" \
        "$(desktop-file-validate "$desktop" 2>&1)"
    check "the autostart entry's command" "$2 --idle 5" "$(sed -n 's/^Exec=//p' "$desktop")"
    check "the user unit's command" "$2 --idle 5" "$(sed -n 's/^ExecStart=//p' "$unit")"
    check "the user unit ends with the graphical session" graphical-session.target \
        "$(sed -n 's/^PartOf=//p' "$unit")"
    check "the user unit, once enabled, starts with the graphical session" \
        graphical-session.target "$(sed -n 's/^WantedBy=//p' "$unit")"
}

# check_program PROGRAM: its usage goes to program_usage.
check_program() {
    local status=0
    program_usage=$("$1" --help 2>&1) || status=$?
    check "the installed program's --help: exit status" 0 "$status"
    [[ $program_usage == *--root* && $program_usage == *--window-id* ]] ||
        fail "the installed program's --help names --root and --window-id: $program_usage"
}

# The settings tool finds a hack's description by the name of its program, and runs the
# command's arguments; it shows the description's text.
check_description() {
    local xml=$1
    if ! xmllint --noout "$xml"; then
        fail "$xml is not well-formed XML"
        return
    fi
    check "the description's root element" screensaver "$(xmllint --xpath 'name(/*)' "$xml")"
    check "the description's name (the program's)" tavik "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")"
    check "the description's label" Tavik "$(xmllint --xpath 'string(/screensaver/@_label)' "$xml")"
    check "the description's command" --root "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$xml")"
    check "the description's commands" 1 "$(xmllint --xpath 'count(/screensaver/command)' "$xml")"
    local text
    text=$(xmllint --xpath 'normalize-space(/screensaver/_description)' "$xml")
    [[ $text == *landscape*bicycle* ]] || fail "the description says what the saver shows: '$text'"
}

# check_manual PAGE USAGE: USAGE is the program's --help; the page explains every option it names
# (in their two-dash spelling: it says that one dash works as well).
check_manual() {
    local man=$1 usage=$2 page warnings
    if ! page=$(gzip -dc "$man"); then
        fail "$man is not a gzip file"
        return
    fi
    check "the manual page's title line" ".TH TAVIK 6x \"\" \"Tavik $TAVIK_VERSION\" \"Games Manual\"" \
        "$(head -n 1 <<<"$page")"
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 <<<"$page" 2>&1)
    check "groff's warnings about the manual page" "" "$warnings"
    local text section
    text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou -rLL=200n <<<"$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
        grep -qx "$section" <<<"$text" || fail "the manual page has no section $section"
    done
    local word options
    options=$(grep -oE -- '(^|[^[:alnum:]-])(--?[a-z][a-z-]*|/[sS])' <<<"$usage" |
        sed -E 's/^[^-/]*//; s/^-([a-z])/--\1/' | sort -u)
    for word in /s --root --window-id --help $options XSCREENSAVER_WINDOW "tavik --root \\n\\"; do
        grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
    done
}

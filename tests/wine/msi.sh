#!/usr/bin/env bash
# msi.sh ARCH MSI SAVER: the Windows Installer package of one build, installed, used and removed
# by Wine's msiexec as a user would, silently: the file lands in the system folder of its
# architecture, byte for byte the build's, and the saver started from there shows the simulated
# frame; the values that choose it are written unless SETSAVER=0; installing it again, or a later
# version, leaves one product; removing it takes the file and its values away, and leaves a
# saver the user has chosen since as it is.
#
# Both packages go into a 64-bit prefix of their own (WINEPREFIX), made afresh: 64-bit Wine's
# msiexec installs an x86 package as 64-bit Windows does, into SysWOW64. The installed 32-bit
# saver runs only where this host executes i386 code; the reg.exe either package starts is the
# native one. CTest sets TAVIK_ICO, TAVIK_VERSION and what tests/wine/lib.sh needs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/msi-facts.sh"
arch=${1:?arch} msi=${2:?msi} saver=${3:?saver}
: "${TAVIK_ICO:?}" "${TAVIK_VERSION:?}"
msi_facts "$arch" || die "no package for '$arch'"
other_saver='C:\windows\system32\Other.scr'

runs_32_bit=yes
if [[ $arch == x86 ]] && ! wine_host_runs_i386; then
    wine_host_bits
    runs_32_bit="no: $wine_no_32"
fi

work=$(mktemp -d)
trap 'remove_wine_files; rm -rf "$work"' EXIT

rm -rf "$WINEPREFIX"
wine_make_prefix wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f ||
    die "no Wine prefix"
installed_file=$(winepath -u "$msi_installed" 2>/dev/null | tr -d '\r')
[[ $installed_file == "$WINEPREFIX"/* ]] || die "winepath gave '$installed_file' for $msi_installed"

# msiexec ARGS...: msiexec's exit status, without a display: a silent install shows nothing.
# Unix keeps the low byte of a Windows exit code: 1603, a failed install, shows as 67. What Wine
# said of a status other than 0 goes to the test's log.
msiexec_status() {
    local status=0
    (unset DISPLAY && timeout 120 wine msiexec "$@" /qn >"$work/msiexec.log" 2>&1) || status=$?
    ((status == 0)) || echo "(msiexec $1 ended with status $status: $(tail -n 5 "$work/msiexec.log" | tr '\n' ' '))" >&2
    echo "$status"
}

# The user's saver settings: SCRNSAVE.EXE and ScreenSaveActive, "(none)" for one not there. A
# query that did not answer with the key is asked again, so that no answer never reads as no
# values.
desktop_key='HKEY_CURRENT_USER\Control Panel\Desktop'
desktop_values() {
    local answer name line
    answer=$(unset DISPLAY &&
        wine_answer 60 '^HKEY_CURRENT_USER\\Control Panel\\Desktop$' reg query "$desktop_key")
    grep -qxF "$desktop_key" <<<"$answer" || {
        echo "no answer from reg query"
        return
    }
    for name in SCRNSAVE.EXE ScreenSaveActive; do
        if line=$(grep -F "    $name    REG_SZ    " <<<"$answer"); then
            echo "$name=${line#*REG_SZ    }"
        else
            echo "$name=(none)"
        fi
    done
}
expected_values() { printf 'SCRNSAVE.EXE=%s\nScreenSaveActive=%s\n' "$1" "$2"; }

# set_desktop_value NAME VALUE: set as the user sets it, and read back, so that a later check
# starts from the settings it names.
set_desktop_value() {
    (unset DISPLAY && timeout 60 wine reg add "$desktop_key" /v "$1" /d "$2" /f >/dev/null 2>&1) ||
        die "cannot set $1"
    local values
    values=$(desktop_values)
    grep -qxF "$1=$2" <<<"$values" || die "$1 does not read back as $2: $values"
}

# The installed products of Tavik's upgrade code: how many, and the version of the first.
products() { probe products "$msi_upgrade_code"; }

check_file_installed() {
    check "$1: the installed $msi_installed is the build's, byte for byte" same \
        "$(cmp -s "$installed_file" "$saver" && echo same || echo different)"
}
check_file_removed() {
    check "$1: $msi_installed removed" gone "$([[ -e $installed_file ]] && echo there || echo gone)"
}

# install_without_choosing WHAT: SETSAVER=0 installs the file and leaves another saver chosen, and
# its removal leaves that saver too.
install_without_choosing() {
    local what=$1
    set_desktop_value SCRNSAVE.EXE "$other_saver"
    set_desktop_value ScreenSaveActive 0
    check "$what: exit status" 0 "$(msiexec_status /i "$(windows_path "$msi")" SETSAVER=0)"
    check_file_installed "$what"
    check "$what: the other saver's settings" "$(expected_values "$other_saver" 0)" "$(desktop_values)"
    check "$what, removed: exit status" 0 "$(msiexec_status /x "$(windows_path "$msi")")"
    check_file_removed "$what, removed"
    check "$what, removed: the other saver's settings" "$(expected_values "$other_saver" 0)" \
        "$(desktop_values)"
}

# --- SETSAVER=0 in a prefix where Tavik was never installed ---
install_without_choosing "SETSAVER=0 first"

# --- installed silently ---
check "install: exit status" 0 "$(msiexec_status /i "$(windows_path "$msi")")"
check_file_installed install
check "install: the saver chosen" "$(expected_values "$msi_installed" 1)" "$(desktop_values)"
answer=$(products)
check "install: products of Tavik's upgrade code" 1 "$(value count <<<"$answer")"
check "install: the product's version" "$TAVIK_VERSION" "$(value version.0 <<<"$answer")"
icon=$(value icon.0 <<<"$answer")
check "install: the product's icon, kept by Windows Installer, is the program's" same \
    "$(cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$TAVIK_ICO" && echo same || echo different)"
product=$(value product.0 <<<"$answer")

# --- the installed saver, started from where it was installed ---
tavik_match=${TAVIK_NATIVE_TOOLS:+$TAVIK_NATIVE_TOOLS/tavik-match}
if [[ $runs_32_bit != yes ]]; then
    echo "SKIPPED: the installed 32-bit saver is not run, as ${runs_32_bit#no: }"
elif [[ -z $tavik_match ]]; then
    echo "SKIPPED: the installed saver's picture: configure with -DTAVIK_NATIVE_TOOLS=<a native build tree>"
else
    start_session 1024 768
    trap 'end_session; rm -rf "$work"' EXIT
    TAVIK_SCR=$msi_installed
    if run_covering_saver; then
        check_screen_is_frame "the screen of the installed saver" "$TAVIK_OUT/msi-$arch" $((1024 / 8 + 10))
    fi
    xdotool key shift
    wait_saver_end "the installed saver:" || stop_saver
    check "the installed saver's exit code" 0 "$saver_exit"
    end_session
    trap 'remove_wine_files; rm -rf "$work"' EXIT
fi

# --- installed again, and a later version over it ---
check "install again: exit status" 0 "$(msiexec_status /i "$(windows_path "$msi")")"
answer=$(products)
check "install again: products" "1 $product" "$(value count <<<"$answer") $(value product.0 <<<"$answer")"

# The same package as a later version: another product code, the next version. Wine does not hold
# the package code, unchanged, against it.
IFS=. read -r major minor patch <<<"$TAVIK_VERSION"
later_version=$major.$minor.$((patch + 1))
later=$work/later.msi
cp "$msi" "$later"
msibuild "$later" \
    -q "UPDATE \`Property\` SET \`Value\` = '$later_version' WHERE \`Property\` = 'ProductVersion'" \
    -q "UPDATE \`Property\` SET \`Value\` = '{7A1D54C2-90B3-4F6E-8C2A-5E3B1D0F9A64}' WHERE \`Property\` = 'ProductCode'" ||
    die "msibuild cannot make the later version"
check "a later version: exit status" 0 "$(msiexec_status /i "$(windows_path "$later")")"
answer=$(products)
check "a later version: products, and the version" "1 $later_version" \
    "$(value count <<<"$answer") $(value version.0 <<<"$answer")"
check "this version over the later one: exit status 1603 (67)" 67 \
    "$(msiexec_status /i "$(windows_path "$msi")")"
answer=$(products)
check "this version over the later one: products, and the version" "1 $later_version" \
    "$(value count <<<"$answer") $(value version.0 <<<"$answer")"

# --- removed ---
check "remove: exit status" 0 "$(msiexec_status /x "$(windows_path "$later")")"
check_file_removed remove
check "remove: the values gone" "$(expected_values '(none)' '(none)')" "$(desktop_values)"
check "remove: products" 0 "$(value count <<<"$(products)")"

# --- SETSAVER=0 again, once Tavik has been installed and removed ---
install_without_choosing "SETSAVER=0 after a removal"

# --- another saver chosen since the install, and then the removal ---
check "install over another saver: exit status" 0 "$(msiexec_status /i "$(windows_path "$msi")")"
check "install over another saver: Tavik chosen" "$(expected_values "$msi_installed" 1)" "$(desktop_values)"
set_desktop_value SCRNSAVE.EXE "$other_saver"
check "another saver chosen, removed: exit status" 0 "$(msiexec_status /x "$(windows_path "$msi")")"
check_file_removed "another saver chosen, removed"
check "another saver chosen, removed: its settings" "$(expected_values "$other_saver" 1)" \
    "$(desktop_values)"

finish

#!/usr/bin/env bash
# msi-tables.sh ARCH MSI SAVER: what the Windows Installer package of one build says, read from
# its tables without running it (msitools): the file it carries, byte for byte the build's, the
# system folder of its architecture, the values that choose it as the user's saver and their
# condition, the product's name, version, icon and upgrade code, and on x64 the launch condition
# that refuses 32-bit Windows. CTest sets TAVIK_ICO (the program's icon) and TAVIK_VERSION.
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/msi-facts.sh"
arch=${1:?arch} msi=${2:?msi} saver=${3:?saver}
: "${TAVIK_ICO:?}" "${TAVIK_VERSION:?}"
msi_facts "$arch" || die "no package for '$arch'"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# table NAME: the rows of a table, its three header lines left out.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4 | sort; }
property() { table Property | awk -F '\t' -v name="$1" '$1 == name { print $2 }'; }

check "summary: the platform" "$msi_template" \
    "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')"
check "ProductName" Tavik "$(property ProductName)"
check "ProductVersion" "$TAVIK_VERSION" "$(property ProductVersion)"
check "UpgradeCode, the same for every build and version" "$msi_upgrade_code" "$(property UpgradeCode)"
check "ARPPRODUCTICON, the icon of Apps & features" Tavik.ico "$(property ARPPRODUCTICON)"
check "SETSAVER by default" 1 "$(property SETSAVER)"
check "a per-machine install" 1 "$(property ALLUSERS)"

check "the File table: Tavik.scr, as large as the build's" \
    "$(printf 'TavikScr\tSaver\tTavik.scr\t%s' "$(stat -c %s "$saver")")" \
    "$(table File | cut -f1-4)"
# The values' component: its key path a registry value (4), and permanent (16), so that no removal
# takes another saver's settings away.
check "the Component table: its folder, architecture bit, attributes and condition" \
    "$(printf '%s\n' \
        "CurrentSaver	$msi_folder	$((msi_component_bits | 4 | 16))	SETSAVER <> \"0\"" \
        "Saver	$msi_folder	$msi_component_bits	")" \
    "$(table Component | cut -f1,3-5)"
check "the Registry table: the values that choose the saver, in HKCU (root 1)" \
    "$(printf '%s\n' \
        '1	Control Panel\Desktop	SCRNSAVE.EXE	[#TavikScr]	CurrentSaver' \
        '1	Control Panel\Desktop	ScreenSaveActive	1	CurrentSaver')" \
    "$(table Registry | cut -f2-6)"
forget='REMOVE~="ALL" AND NOT UPGRADINGPRODUCTCODE AND CURRENTSAVER ~= THISSAVER'
check "the actions that delete the values on removal while Tavik is the saver, and their reg.exe" \
    "$(printf '%s\n' "FindNativeReg	VersionNT64	1011" "FindReg	1	1010" \
        "ForgetActive	$forget	6620" "ForgetThisSaver	$forget	6610" "NameThisSaver	1	1020")" \
    "$(table InstallExecuteSequence | grep -E '^(FindReg|FindNativeReg|Forget[A-Za-z]*|NameThisSaver)	')"
check "the LaunchCondition table" "$msi_launch_conditions" "$(table LaunchCondition)"

(cd "$work" && msiextract "$msi" >/dev/null) || die "msiextract cannot read $msi"
check "the packed Tavik.scr is the build's, byte for byte" same \
    "$(cmp -s "$work/Tavik.scr" "$saver" && echo same || echo different)"
check "the packed icon is the program's, byte for byte" same \
    "$(msiinfo extract "$msi" Icon.Tavik.ico | cmp -s - "$TAVIK_ICO" && echo same || echo different)"

finish

#!/usr/bin/env bash
# What the program carries: the version record, every key and value in its order, the icon and
# the window description.
source "$(dirname "$0")/lib.sh"
trap end_session EXIT
echo "reading $TAVIK_SCR"

expected_version="found=1
fixed.FileVersion=1.0.0.0
fixed.ProductVersion=1.0.0.0
fixed.FileType=1
translation=040504E2
string.CompanyName=Morvel pro Dasko
string.FileDescription=Tavik
string.FileVersion=1.0.0.0
string.InternalName=Tavik
string.LegalTrademarks=
string.OriginalFilename=Tavik
string.ProductName=
string.ProductVersion=1
string.Comments=Tavik"
check "version record" "$expected_version" "$(probe version "$TAVIK_SCR")"

icon=$(probe icon "$TAVIK_SCR")
check "MAINICON found" 1 "$(value found <<<"$icon")"
check "MAINICON width" 32 "$(value bitmap.width <<<"$icon")"
check "MAINICON height" 32 "$(value bitmap.height <<<"$icon")"
check "MAINICON bits per pixel" 4 "$(value bitmap.bitcount <<<"$icon")"
check "MAINICON directory entry" "32x32x4" \
    "$(value directory.width <<<"$icon")x$(value directory.height <<<"$icon")x$(value directory.bitcount <<<"$icon")"

description=$(probe resource "$TAVIK_SCR" TMAIN)
check "TMAIN found" 1 "$(value found <<<"$description")"
check "TMAIN holds shell/Main.dfm, byte for byte as many" "$(stat -c %s "$TAVIK_MAIN_DFM")" \
    "$(value size <<<"$description")"

finish

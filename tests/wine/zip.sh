#!/usr/bin/env bash
# zip.sh ZIP SAVER32 SAVER64: the zip for those who install by hand holds exactly each build's
# Tavik.scr, byte for byte, in a folder named by its bitness, and the text that says where each
# goes, with Windows' line ends.
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
zip=${1:?zip} saver32=${2:?32-bit saver} saver64=${3:?64-bit saver}

check "the zip's entries" "$(printf '%s\n' 32-bit/Tavik.scr 64-bit/Tavik.scr README.txt)" \
    "$(unzip -Z1 "$zip" | sort)"
check "the zip's test of itself: exit status" 0 "$(unzip -tq "$zip" >/dev/null; echo $?)"
for bits in 32 64; do
    saver_file=saver$bits
    check "$bits-bit/Tavik.scr is the $bits-bit build, byte for byte" same \
        "$(unzip -p "$zip" "$bits-bit/Tavik.scr" | cmp -s - "${!saver_file}" && echo same || echo different)"
done

text=$(unzip -p "$zip" README.txt)
check "README.txt: lines that end in CR LF, of all its lines" "$(wc -l <<<"$text")" \
    "$(grep -c $'\r$' <<<"$text")"
for says in '64-bit\Tavik.scr  to  C:\Windows\System32' '32-bit\Tavik.scr to C:\Windows\SysWOW64' \
    '32-bit\Tavik.scr  to  C:\Windows\System32' 'right-click the file' 'choose Install' \
    'Tavik runs on the primary monitor'; do
    check "README.txt says '$says'" yes "$(grep -qF "$says" <<<"$text" && echo yes || echo no)"
done

finish

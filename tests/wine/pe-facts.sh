#!/usr/bin/env bash
# pe-facts.sh OBJDUMP FILE BITS: what the Windows loader reads of FILE before running it. The
# format of its architecture (PE32 for i386, PE32+ for x86-64), the windowed subsystem (no
# console opens with the saver), and imports from the system DLLs alone: the saver is copied by
# itself into the system folder, so everything else is linked in. The 32-bit file stays within
# 140 KiB.
objdump=${1:?objdump} file=${2:?file} bits=${3:?bits}
source "$(dirname "$0")/../lib/checks.sh"

case $bits in
32) format=pei-i386 magic="010b (PE32)" ;;
64) format=pei-x86-64 magic="020b (PE32+)" ;;
*) die "no Windows build of $bits bits" ;;
esac
headers=$("$objdump" -p "$file") || die "$objdump cannot read $file"

check "file format" "$format" "$(sed -n 's/.*file format //p' <<<"$headers")"
check "optional header" "$magic" "$(awk '$1 == "Magic" { print $2, $3 }' <<<"$headers")"
check "subsystem" "00000002 (Windows GUI)" "$(awk '$1 == "Subsystem" { print $2, $3, $4 }' <<<"$headers")"
check "imported DLLs" "GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll" \
    "$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | sort -f | paste -sd ' ')"
# Its size: the flags of the Windows builds keep it small (CMakeLists.txt).
if [[ $bits == 32 ]]; then
    size=$(stat -c %s "$file")
    if ((size <= 143360)); then
        pass "size: $size bytes, within 143360"
    else
        fail "size: $size bytes, more than 143360"
    fi
fi

finish

#!/usr/bin/env bash
# The hand-made i386 program that scripts/wine-env.sh starts to learn whether this host executes
# i386 code. A fault in its bytes would read as "no i386 here" on every host, and the 32-bit runs
# would be skipped where they can run: so its headers and code are read back, and it must start
# exactly where the linker's own i386 program of the same code starts.
source "$(dirname "$0")/lib/checks.sh"
source "$(dirname "$0")/../scripts/wine-env.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe=$work/probe
wine_write_i386_probe "$probe"

check "size" 91 "$(stat -c %s "$probe")"
headers=$(readelf -h -l "$probe" 2>&1)
check "class" ELF32 "$(awk '$1 == "Class:" { print $2 }' <<<"$headers")"
check "machine" "Intel 80386" "$(sed -n 's/^ *Machine: *//p' <<<"$headers")"
check "type" "EXEC (Executable file)" "$(sed -n 's/^ *Type: *//p' <<<"$headers")"
check "entry" 0x8048054 "$(awk '$1 == "Entry" { print $4 }' <<<"$headers")"
check "segments" "LOAD 0x000000 0x08048000 0x08048000 0x0005b 0x0005b R E 0x1000" \
    "$(awk '$1 == "LOAD"' <<<"$headers" | tr -s ' ' | sed 's/^ //')"
check "readelf's complaints" "" "$(grep -iE 'warning|corrupt|error' <<<"$headers")"
check "code at the entry" "xor %ebx,%ebx|push \$0x1|pop %eax|int \$0x80" \
    "$(objdump -D -b binary -m i386 --start-address=0x54 "$probe" |
        awk -F'\t' 'NF >= 3 { gsub(/ +/, " ", $3); sub(/ $/, "", $3); print $3 }' | paste -sd '|')"

# The same code, assembled and linked for i386 by the toolchain.
printf '.globl _start\n_start: xor %%ebx, %%ebx; push $1; pop %%eax; int $0x80\n' >"$work/exit.s"
as --32 "$work/exit.s" -o "$work/exit.o" && ld -m elf_i386 -static "$work/exit.o" -o "$work/linked" ||
    die "cannot assemble and link an i386 program"
outcome() { "$1" >/dev/null 2>&1 && echo "runs" || echo "does not run"; }
check "the probe starts as the linker's program does" "$(outcome "$work/linked")" "$(outcome "$probe")"
check "wine_host_runs_i386 agrees" "$(outcome "$work/linked")" \
    "$(TAVIK_HOST_I386='' wine_host_runs_i386 && echo "runs" || echo "does not run")"

finish

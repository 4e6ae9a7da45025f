# Which Wine runs Tavik on this host, and how to start it. Sourced by run.sh, test.sh,
# bench/measure.sh, scripts/install-deps.sh and the Wine tests, so that all of them choose alike.
#
# A 32-bit Windows program needs 32-bit Wine, which needs a kernel that executes i386 code. Many
# x86-64 hosts do not (hypervisors without a 32-bit mode, ia32_emulation=0, WSL1); 64-bit Wine
# runs on all of them. Whether this host does is found by running a tiny i386 program, not by
# asking the CPU: what counts is whether the kernel will start one.
#
#   wine_host_bits            the builds this host can run under Wine, "32 64" or "64", in
#                             wine_runnable; why not 32 in wine_no_32
#   wine_choose               the build to run: TAVIK_WINE_BITS=32|64 when set, else 32 where the
#                             host runs it, else 64; in wine_bits, and why in wine_reason
#   wine_use BITS [PREFIX]    that architecture's Wine for every later wine, wineserver, wineboot
#                             and winepath, and its own prefix
#   wine_make_prefix [CMD..]  makes the prefix once, CMD finishing it

wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The smallest static ELF32 i386 program: one program header loading the file at 0x08048000, and
# at its entry "xor ebx, ebx; push 1; pop eax; int 0x80", the system call exit(0). It needs no
# i386 C library, so the host can be asked before anything 32-bit is installed.
wine_write_i386_probe() {
    local bytes=(
        '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' # ELF32, little-endian
        '\x02\x00\x03\x00\x01\x00\x00\x00'                         # executable, i386
        '\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00'         # entry, program header at 52
        '\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' # one header of 32
        '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' # load the file
        '\x5b\x00\x00\x00\x5b\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' # 91 bytes, r-x
        '\x31\xdb\x6a\x01\x58\xcd\x80'                             # the code
    )
    printf '%b' "${bytes[@]}" >"$1"
    chmod +x "$1"
}

# True when this host executes i386 programs. Each caller writes its own copy: a file that one
# process is writing cannot be executed by another.
wine_host_runs_i386() {
    if [[ -z ${TAVIK_HOST_I386:-} ]]; then
        mkdir -p "$wine_root/build"
        local probe output
        probe=$(mktemp "$wine_root/build/i386-probe.XXXXXX")
        wine_write_i386_probe "$probe"
        if output=$("$probe" 2>&1); then
            TAVIK_HOST_I386=yes
        else
            TAVIK_HOST_I386="no: ${output##*: }"
        fi
        rm -f "$probe"
        export TAVIK_HOST_I386
    fi
    [[ $TAVIK_HOST_I386 == yes ]]
}

wine_host_bits() {
    if wine_host_runs_i386; then
        wine_runnable="32 64"
        wine_no_32=
    else
        wine_runnable=64
        wine_no_32="this host cannot execute i386 code (a minimal i386 program gave: ${TAVIK_HOST_I386#no: })"
    fi
}

wine_choose() {
    wine_host_bits
    case ${TAVIK_WINE_BITS:-} in
    '')
        if [[ $wine_runnable == *32* ]]; then
            wine_bits=32
            wine_reason="this host executes i386 code"
        else
            wine_bits=64
            wine_reason="$wine_no_32"
        fi
        ;;
    32 | 64)
        if [[ " $wine_runnable " != *" $TAVIK_WINE_BITS "* ]]; then
            echo "TAVIK_WINE_BITS=$TAVIK_WINE_BITS: the $TAVIK_WINE_BITS-bit build cannot run here: $wine_no_32" >&2
            return 1
        fi
        wine_bits=$TAVIK_WINE_BITS
        wine_reason="TAVIK_WINE_BITS=$TAVIK_WINE_BITS"
        ;;
    *)
        echo "TAVIK_WINE_BITS=$TAVIK_WINE_BITS: say 32 or 64" >&2
        return 1
        ;;
    esac
}

# Debian's wine wrapper starts the 32-bit loader whenever it is installed, even where it cannot
# run, so each loader is named outright, and scripts/wine-bin (first on the PATH) starts it under
# the usual command names. Debian's wineserver script runs the 64-bit server where it is
# installed, which serves 32- and 64-bit Wine alike. The prefixes differ: one made by 32-bit Wine
# cannot run 64-bit programs, and 64-bit Wine refuses one.
wine_use() {
    local bits=$1
    case $bits in
    32) export WINELOADER=/usr/lib/wine/wine ;;
    64) export WINELOADER=/usr/lib/wine/wine64 ;;
    *)
        echo "wine_use: no Wine for '$bits' bits" >&2
        return 1
        ;;
    esac
    if [[ $bits == 32 ]] && ! wine_host_runs_i386; then
        wine_host_bits
        echo "32-bit Wine cannot run here: $wine_no_32" >&2
        return 1
    fi
    if [[ ! -x $WINELOADER ]]; then
        echo "$bits-bit Wine is not installed ($WINELOADER): scripts/install-deps.sh installs it" >&2
        return 1
    fi
    export WINESERVER=/usr/lib/wine/wineserver
    export WINEPREFIX=${2:-$wine_root/build/wineprefix-$bits}
    export WINEDEBUG=-all
    export TAVIK_WINE_BITS=$bits
    case :$PATH: in
    *:"$wine_root/scripts/wine-bin":*) ;;
    *) export PATH=$wine_root/scripts/wine-bin:$PATH ;;
    esac
}

# Makes WINEPREFIX unless it is there: without a display, which it needs none of, and without
# Mono and Gecko, for which Wine would ask to download. CMD (a wine command, say) runs last. Under
# load Wine now and then fails to start a program: a wineboot that failed is tried once more, in
# a prefix made afresh, and what it said goes to standard error.
wine_make_prefix() {
    local ready=$WINEPREFIX/.tavik-ready attempt log
    [[ -f $ready ]] && return 0
    log=$(mktemp)
    for attempt in 1 2; do
        rm -rf "$WINEPREFIX"
        (unset DISPLAY && WINEDLLOVERRIDES="mscoree,mshtml=" timeout 240 wineboot -i >"$log" 2>&1) &&
            break
        echo "wineboot could not make the Wine prefix $WINEPREFIX (attempt $attempt):" \
            "$(tail -n 3 "$log" | tr '\n' ' ')" >&2
        timeout 30 wineserver -k 2>/dev/null
        if ((attempt == 2)); then
            rm -f "$log"
            return 1
        fi
    done
    rm -f "$log"
    if (($# > 0)) && ! (unset DISPLAY && timeout 60 "$@" >/dev/null 2>&1); then
        echo "could not finish the Wine prefix $WINEPREFIX: $* failed" >&2
        return 1
    fi
    timeout 60 wineserver -w
    touch "$ready"
}

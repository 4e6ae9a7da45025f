#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package that installs below /usr exactly what `cmake --install`
# installs, and depends on the packages of the libraries the program links, no more and no
# fewer. CTest sets TAVIK_BUILD (the build tree), TAVIK_PROGRAM (the program in it) and
# TAVIK_VERSION.
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/installed.sh"
: "${TAVIK_BUILD:?}" "${TAVIK_PROGRAM:?}" "${TAVIK_VERSION:?}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
architecture=$(dpkg --print-architecture)
(cd "$TAVIK_BUILD" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    die "cpack failed: $(cat "$work/cpack.log")"
deb=$work/tavik_${TAVIK_VERSION}_$architecture.deb
[[ -f $deb ]] || die "no $deb; cpack made: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package" tavik "$(field Package)"
check "Version" "$TAVIK_VERSION" "$(field Version)"
check "Architecture" "$architecture" "$(field Architecture)"

check "the package's files, with their modes and owners" \
    "$(printf '%s\n' \
        "lrwxrwxrwx root/root ./usr/bin/tavik" \
        "-rw-r--r-- root/root ./usr/lib/systemd/user/tavik-idle.service" \
        "-rwxr-xr-x root/root ./usr/libexec/xscreensaver/tavik" \
        "-rw-r--r-- root/root ./usr/share/man/man6/tavik.6x.gz" \
        "-rw-r--r-- root/root ./usr/share/tavik/tavik-idle.desktop" \
        "-rw-r--r-- root/root ./usr/share/xscreensaver/config/tavik.xml")" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)"

# The package that holds a library. Debian 12 merges /lib into /usr/lib, but its packages still
# list some libraries under /lib, so both spellings of the path are asked for.
owner() {
    local path=$1 real
    real=$(realpath "$path")
    for candidate in "$path" "$real" "${real#/usr}" "/usr${path#/usr}"; do
        dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
    done
    echo "unowned:$path"
}

# The packages of the libraries the program names as needed, found where the loader finds them.
linked_packages() {
    local needed library path
    needed=$(readelf -d "$TAVIK_PROGRAM" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in $needed; do
        path=$(ldd "$TAVIK_PROGRAM" | awk -v lib="$library" '$1 == lib { print $3 }')
        if [[ -z $path ]]; then
            echo "unfound:$library"
        else
            owner "$path"
        fi
    done | sort -u
}

depends=$(field Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep . | sort -u)
linked=$(linked_packages)
check "the packages it depends on (Depends: $depends) are those of the libraries it links" \
    "$linked" "$depends_names"
# One program for both display systems: it links the libraries of each.
for package in libx11-6 libwayland-client0 libxkbcommon0; do
    check "Depends names $package" yes "$(grep -qx "$package" <<<"$depends_names" && echo yes || echo no)"
done

unpacked=$work/root
dpkg-deb -x "$deb" "$unpacked" || die "dpkg-deb -x failed"
check_installed "$unpacked/usr" /usr
finish

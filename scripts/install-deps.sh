#!/usr/bin/env bash
# Installs what building and testing Tavik needs on Debian 12, and nothing when it is all there.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libbenchmark-dev libpng-dev
  g++-mingw-w64-i686-win32 wine wine32:i386 xvfb xdotool imagemagick x11-utils
  clang libclang-rt-14-dev
  # the Linux program: X11 with shared memory, Xft and a sans font; XFixes for its tests
  libx11-dev libxext-dev libxft-dev libxfixes-dev fonts-dejavu-core
  # the Linux program's package and its tests: XScreenSaver's daemon, a window manager and a panel
  libxml2-utils dpkg-dev xscreensaver openbox tint2
  # the native measurement's peers: XScreenSaver's helix, wander and qix
  xscreensaver-data-extra
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "installing: ${missing[*]}"
# 32-bit Wine comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
  "${missing[@]}" >/dev/null

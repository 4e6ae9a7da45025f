#!/usr/bin/env bash
# Installs what building and testing Tavik needs on Debian 12, and nothing when it is all there.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

packages=(
  cmake g++ make libgtest-dev libbenchmark-dev libpng-dev
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine64
  xvfb xdotool imagemagick x11-utils
  clang libclang-rt-14-dev
  # the Linux program: X11 with shared memory and the monitors of RandR and Xinerama, its text
  # with fontconfig, FreeType and a sans font (the text tests draw with DejaVu Sans); XFixes for
  # its tests, and xrandr, with which they lay out monitors
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libfontconfig-dev libfreetype-dev
  libxfixes-dev fonts-dejavu-core x11-xserver-utils
  # the Linux program's package and its tests: XScreenSaver's daemon, a window manager and a panel
  libxml2-utils dpkg-dev groff-base xscreensaver openbox tint2
  # the native measurement's peers: XScreenSaver's helix, wander and qix; and callgrind, which
  # counts a frame's instructions
  xscreensaver-data-extra valgrind
  # the Linux program on Wayland, and its tests: headless sway and weston, screenshots, keys, idle
  libwayland-dev wayland-protocols libxkbcommon-dev sway swayidle weston grim wtype
  # starting when idle: GNOME's idle monitor through sd-bus, X11's through libXss; its tests in a
  # headless mutter on a session bus of its own (busctl is systemd's)
  libsystemd-dev libxss-dev mutter dbus-daemon systemd
  # the check of the autostart entry the install carries
  desktop-file-utils
  # what the Wayland tests ask sway's outputs with, and Mesa's software rasterizer, on which the
  # headless weston of the tests renders with GL
  jq libegl-mesa0 libgl1-mesa-dri
  # the Windows installers and the zip, made with wixl and checked with msiinfo
  wixl msitools zip unzip
  # the web build, and its tests in headless Chromium, driven from Node.js
  emscripten chromium nodejs
)
# Installed without what they recommend, which for KWin is the rest of KDE Plasma (some 500
# packages more): KDE's compositor, headless on its virtual backend, for the tests on KDE, with
# KDE's protocol descriptions (its fake input) and wayland-info.
lean_packages=(kwin-wayland wayland-utils plasma-wayland-protocols)
# 32-bit Wine comes from the i386 architecture, and only runs where the kernel executes i386 code.
i386=no
if wine_host_runs_i386; then
  i386=yes
  packages+=(wine32:i386)
fi

# not_installed PACKAGE...: those of them not installed for this machine's architecture (or for
# all), or for the one a name gives (wine32:i386). A package installed for two, as Mesa's is
# beside 32-bit Wine, has a line for each.
native_arch=$(dpkg --print-architecture)
not_installed() {
  local package arch
  for package in "$@"; do
    arch=$native_arch
    [[ $package == *:* ]] && arch=${package#*:}
    dpkg-query -W -f='${Status} ${Architecture}\n' "$package" 2>/dev/null |
      grep -qxE "install ok installed ($arch|all)" || echo "$package"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean_packages[@]}")
# npm comes with a Node.js of its own packaging, else as Debian's package of its own.
command -v npm >/dev/null || missing+=(npm)

# The page's tests drive Chromium with playwright-core, installed from its lock file once (it
# downloads no browser: the tests run the system's).
web_tests=$(dirname "$0")/../tests/web
install_web_test_modules() {
  [[ -d $web_tests/node_modules ]] && return 0
  echo "installing the web tests' Node.js modules (npm ci in tests/web)"
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
}
if [[ ${#missing[@]} -eq 0 && ${#missing_lean[@]} -eq 0 ]]; then
  install_web_test_modules
  exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "installing: ${missing[*]} ${missing_lean[*]}"
if [[ $i386 == yes ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
if [[ ${#missing[@]} -gt 0 ]]; then
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    "${missing[@]}" >/dev/null
fi
if [[ ${#missing_lean[@]} -gt 0 ]]; then
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing_lean[@]}" >/dev/null
fi
install_web_test_modules

#!/usr/bin/env bash
# Makes the Wine prefix the Wine tests share, once: a fresh one in the build tree, so that no test
# touches the user's own. Its default desktop is "shell", the name for which Wine's explorer
# shows a taskbar; each test creates that desktop at its own screen size.
source "$(dirname "$0")/lib.sh"
trap end_session EXIT

ready=$WINEPREFIX/.tavik-ready
[[ -f $ready ]] && exit 0

rm -rf "$WINEPREFIX"
# No display: the prefix needs none. Mono and Gecko are not needed, and without them Wine
# would ask for a download.
unset DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="
timeout 240 wineboot -i >/dev/null 2>&1 || die "wineboot could not make the prefix $WINEPREFIX"
timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1 ||
    die "cannot set the default desktop"
timeout 60 wineserver -w
touch "$ready"
echo "made $WINEPREFIX"

#!/usr/bin/env bash
# Makes the Wine prefix the Wine tests share, once: a fresh one in the build tree, so that no test
# touches the user's own. Its default desktop is "shell", the name for which Wine's explorer
# shows a taskbar; each test creates that desktop at its own screen size.
source "$(dirname "$0")/lib.sh"
trap end_session EXIT

wine_make_prefix wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f ||
    die "no Wine prefix"
echo "$TAVIK_WINE_BITS-bit Wine prefix: $WINEPREFIX"

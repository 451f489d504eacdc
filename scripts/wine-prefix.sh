# shellcheck shell=bash
# Sourced by the Windows stages: a Wine prefix of its own in $1, made
# without dialogs: no Mono or Gecko installer, no messages, no display.
export WINEPREFIX="$1"
export WINEDEBUG=-all
# Wine's sound drivers stay off: with no sound device (a test machine) they hang
# the first program that opens the media back-end, before its window shows;
# Windows' own answer then is "no device", as here.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
export WINEARCH=win64
# Wine takes the ANSI code page and the encoding of file names from the
# locale: C.UTF-8 gives Windows-1252, the code page the tests describe, and
# file names in any script.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix (the first time takes a while)"
    wineboot --init </dev/null >/dev/null 2>&1 || true
    wineserver --wait
fi

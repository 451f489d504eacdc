#!/usr/bin/env bash
# The installed Windows program, used under Wine as a user would: the
# installer of scripts/package-windows.sh runs silently, the installed
# tessary-cli.exe reports on a collection whose paths are C:\ paths, the
# installed tessary.exe opens that collection from its command line on a
# virtual display (and is photographed), and the uninstaller, run silently,
# leaves no file and no registry entry of Tessary behind.
#
# Usage: scripts/test-windows-install.sh
#   TESSARY_WINDOWS_SCREENSHOT  where the picture of the window goes
#                               (default build-windows-program/screenshot-windows.png)
# The installed programs run without any path to the build: they find their
# DLLs and plug-ins in the installed folder or fail.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build-windows-program"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
setup="$out/package/Tessary-$version-setup.exe"
screenshot=${TESSARY_WINDOWS_SCREENSHOT:-$out/screenshot-windows.png}
[ -f "$setup" ] || { echo "No installer at $setup: run scripts/package-windows.sh" >&2; exit 1; }

# A prefix of its own, new for each run: what an earlier run left (one
# stopped before its uninstall) cannot pass for what this one installed.
install_prefix="$out/wineprefix-install"
WINEPREFIX="$install_prefix" wineserver --kill >/dev/null 2>&1 || true
rm -rf "$install_prefix"
source scripts/wine-prefix.sh "$install_prefix"
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
# No menu entries or file associations of the desktop for what it installs.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-windows-install-XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
    set +e
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    wineserver --kill >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "test-windows-install.sh: $*" >&2
    exit 1
}

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Tessary"
# The prefix as it is before the installer runs: what the uninstaller must
# bring it back to. wineserver writes the registry to disk when it ends.
wineserver --wait
tessary_traces() { # files and registry entries that name Tessary
    (cd "$drive_c" && find . -iname '*tessary*' | sort)
    grep -il 'tessary' "$WINEPREFIX"/*.reg || true
}
[ -z "$(tessary_traces)" ] || fail "the prefix has Tessary in it before the installer ran"
# Wine's own folder changes as Wine runs; everything else is compared.
files_of_prefix() { (cd "$drive_c" && find . -path ./windows -prune -o -type f -print | sort); }
files_of_prefix >"$work/files-before"

# --- Install -------------------------------------------------------------
wine "$setup" /S </dev/null
wineserver --wait
for f in tessary.exe tessary-cli.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll; do
    [ -f "$installed/$f" ] || fail "the installer did not install $f"
done
[ -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessary.lnk" ] ||
    fail "the installer made no Start-menu entry"
reg_has() { # key, a line of system.reg under that key's header
    # (through the environment: awk -v would take the backslashes as escapes)
    KEY="[$1]" LINE="$2" awk 'index($0, ENVIRON["KEY"]) == 1 { inside = 1; next } /^\[/ { inside = 0 }
        inside && index($0, ENVIRON["LINE"]) == 1 { found = 1 } END { exit !found }' \
        "$WINEPREFIX/system.reg"
}
uninstall_key='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessary'
reg_has "$uninstall_key" "\"DisplayVersion\"=\"$version\"" || fail "no version in the list of programs"
reg_has "$uninstall_key" '"Publisher"="The Tessary developers"' || fail "no publisher in the list of programs"
reg_has 'Software\\Classes\\.json\\OpenWithProgids' '"Tessary.SceneCollection"=' ||
    fail "Tessary is not offered to open .json files"
if reg_has 'Software\\Classes\\.json' '@="Tessary'; then
    fail "the installer made itself the default for .json files"
fi
echo "Installed into C:\\Program Files\\Tessary: $(du -sk "$installed" | cut -f1) KiB," \
    "$(find "$installed" -type f | wc -l) files"

# --- The installed command-line program on C:\ paths --------------------
# ImageMagick's own convert, not whatever else the path has under that name.
convert=/usr/bin/convert
show="$drive_c/Show"
mkdir -p "$show/slides"
"$convert" -size 320x180 gradient:'#1d2b64'-'#f8cdda' "$show/background.png"
"$convert" -size 200x200 radial-gradient:'#f5a623'-'#8b2500' "$show/logo.png"
"$convert" -size 320x180 xc:'#2e86ab' -fill '#f6f5ae' -draw 'circle 160,90 160,30' "$show/slides/slide 1.png"
head -c 4096 /dev/urandom >"$show/intro.mp4"
cat >"$show/Evening Show.json" <<'JSON'
{"current_scene":"Main","name":"Evening Show","sources":[
{"id":"scene","name":"Main","settings":{"items":[{"name":"Background"},{"name":"Slides"},{"name":"Logo"},{"name":"Intro"}]}},
{"id":"image_source","name":"Background","settings":{"file":"C:\\Show\\background.png"}},
{"id":"image_source","name":"Logo","settings":{"file":"C:/Show/logo.png"}},
{"id":"ffmpeg_source","name":"Intro","settings":{"local_file":"C:\\Show\\intro.mp4"}},
{"id":"slideshow","name":"Slides","settings":{"files":[{"hidden":false,"selected":false,"value":"C:\\Show\\slides"}]}}
],"transitions":[]}
JSON
echo '{"name": "no collection", ' >"$show/broken.json"
cli='C:\Program Files\Tessary\tessary-cli.exe'
report() { # expected status, collection, what
    local status=0
    wine "$cli" report "$2" </dev/null >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq "$1" ] ||
        fail "tessary-cli report $3 exited with $status, not $1: $(cat "$work/out" "$work/err")"
    echo "tessary-cli report $3: exit $status, as on Linux"
}
report 0 'C:\Show\Evening Show.json' "with every item present"
grep -q 'Evening Show' "$work/out" || fail "the report does not name the collection: $(cat "$work/out")"
grep -q 'C:\\Show\\intro.mp4' "$work/out" ||
    fail "the report does not show the video's C:\\ path: $(cat "$work/out")"
mv "$show/intro.mp4" "$show/intro.moved"
report 1 'C:\Show\Evening Show.json' "with the video missing"
grep -q 'ERROR - item not found' "$work/out" || fail "the report does not show the missing item"
mv "$show/intro.moved" "$show/intro.mp4"
report 2 'C:\Show\broken.json' "on a file that is no collection"
before=$(sha256sum <"$show/Evening Show.json")

# --- The installed window, opening the collection from its command line --
Xvfb -displayfd 3 -screen 0 1200x800x24 -nolisten tcp 3>"$work/display" </dev/null \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
# Wine's desktop binds to the display it starts with; the one the installer
# started had none, and no window of a later program would show. So Wine
# starts again here, on this display, and keeps running between programs:
# the first window then does not pay for starting it.
wineserver --kill >/dev/null 2>&1 || true
wineserver --wait
wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
start_ns=$(date +%s%N)
wine 'C:\Program Files\Tessary\tessary.exe' 'C:\Show\Evening Show.json' </dev/null \
    >"$work/tessary.log" 2>&1 &
app_pid=$!
# What the display shows when the window does not come: its picture and
# the names of the windows that are there.
no_window() {
    xwd -silent -root | "$convert" xwd:- -strip png:"$out/no-window.png" 2>/dev/null || true
    fail "$1 (the display: $out/no-window.png; its windows:" \
        "$(xdotool search --name '' getwindowname %@ 2>/dev/null | sort -u | paste -sd'|')):" \
        "$(cat "$work/tessary.log")"
}
timeout 90 xdotool search --sync --onlyvisible --name '^Tessary V' >/dev/null ||
    no_window "the window did not appear"
first_window_ms=$((($(date +%s%N) - start_ns) / 1000000))
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tessary V.* - Evening Show$') ||
    no_window "the window did not open the collection"
window=${window%%$'\n'*}
opened_ms=$((($(date +%s%N) - start_ns) / 1000000))
echo "The installed tessary.exe showed its window after $first_window_ms ms and the opened" \
    "collection after $opened_ms ms"
echo "$first_window_ms" >"$out/first-window-ms"
# The report and the previews settle; then the picture.
sleep 3
mkdir -p "$(dirname "$screenshot")"
xwd -silent -id "$window" | "$convert" xwd:- -strip png:"$screenshot"
echo "Saved $screenshot"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=
wineserver --kill >/dev/null 2>&1 || true
wineserver --wait
[ "$(sha256sum <"$show/Evening Show.json")" = "$before" ] || fail "the loaded collection was written"

# The Linux window on the same display and show, when the Linux build is
# there (scripts/test.sh builds it first): how much slower Wine is.
if [ -x "$root/build/app/tessary" ]; then
    sed 's|C:[/\\]*Show[/\\]*|'"$show"'/|g' "$show/Evening Show.json" >"$work/Evening Show.json"
    start_ns=$(date +%s%N)
    env -u QT_QPA_PLATFORMTHEME HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
        "$root/build/app/tessary" "$work/Evening Show.json" </dev/null >"$work/linux.log" 2>&1 &
    app_pid=$!
    timeout 60 xdotool search --sync --onlyvisible --name '^Tessary V' >/dev/null ||
        fail "the Linux window did not appear: $(cat "$work/linux.log")"
    linux_ms=$((($(date +%s%N) - start_ns) / 1000000))
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    echo "First window: $first_window_ms ms under Wine, $linux_ms ms on Linux" \
        "(Wine/Linux $(awk -v w="$first_window_ms" -v l="$linux_ms" 'BEGIN { printf "%.1f", w / l }'))"
fi
rm -rf "$show"

# --- Uninstall ----------------------------------------------------------
# The uninstaller copies itself to the temporary folder and runs from there
# (wineserver --wait waits for that copy too); Windows deletes that copy at
# the next start, which wineboot --restart is here.
wine "$installed/uninstall.exe" /S </dev/null
wineserver --wait
wineboot --restart </dev/null >/dev/null 2>&1
wineserver --wait
left=$(tessary_traces)
[ ! -e "$installed" ] || left+=$'\n'"C:\\Program Files\\Tessary"
[ -z "$left" ] || fail "the uninstaller left Tessary behind: $left"
files_of_prefix >"$work/files-after"
diff "$work/files-before" "$work/files-after" >"$work/files-diff" ||
    fail "the uninstaller left files behind: $(cat "$work/files-diff")"
echo "Uninstalled: no file and no registry entry of Tessary left"

#!/usr/bin/env bash
# Takes the README's screenshots again: starts the real window on a virtual X
# display and saves it three times as a user goes through it: the start page
# with the sample collection listed (docs/screenshot-start.png), the review
# after opening that collection through the window's own open dialog
# (docs/screenshot.png), and the "Log" tab after "Migrate scene collection"
# has gathered its media into a new folder (docs/screenshot-migrated.png).
#
# With --live it takes the picture of the live view instead,
# docs/screenshot-live.png: the real OBS Studio runs first with the same
# collection open and its WebSocket server on, and the window links to it
# through OBS Studio's own settings, as it does on a user's computer. OBS
# Studio's server listens on every interface, so this part runs in a private
# network namespace (unshare) where only loopback exists; OBS Studio gets a
# virtual display of its own.
#
# Everything it writes, apart from that picture and the build, goes to a
# temporary folder that is removed at the end; the window and OBS Studio run
# with HOME and XDG_CONFIG_HOME pointing there, so the user's real OBS Studio
# folders are never touched.
#
# Usage: scripts/screenshot.sh [--live] [OUTPUT.png]
# OUTPUT.png names the review's picture; the other two lie beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
live=
if [ "${1:-}" = --live ]; then
    live=1
    shift
fi
output=${1:-docs/screenshot${live:+-live}.png}

if [ -z "${TESSARY_SCREENSHOT_NETNS:-}" ]; then
    # shellcheck source=scripts/packages.sh
    source scripts/packages.sh
    source scripts/jobs.sh
    scripts/install-deps.sh "${BUILD_PACKAGES[@]}" \
        xvfb xdotool x11-apps imagemagick fonts-dejavu-core ${live:+obs-studio iproute2}

    # The window as the sources say now: a full build the first time, else
    # only what changed.
    if [ -f build/build.ninja ]; then
        cmake --build build --parallel "$jobs" --target tessary
    else
        scripts/build.sh
    fi

    if [ -n "$live" ]; then
        as_root=()
        [ "$(id -u)" -ne 0 ] && as_root=(--map-root-user)
        exec env TESSARY_SCREENSHOT_NETNS=1 unshare "${as_root[@]}" --net \
            "$root/scripts/screenshot.sh" --live "$output"
    fi
fi
[ -n "${TESSARY_SCREENSHOT_NETNS:-}" ] && ip link set lo up

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-screenshot-XXXXXX")
xvfb_pid=
app_pid=
obs_pid=
obs_xvfb_pid=
cleanup() {
    set +e
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    if [ -n "$obs_pid" ]; then
        # Nothing of OBS Studio's is worth saving here: SIGTERM ends it
        # without saving; SIGKILL if it has not ended after 20 s.
        kill -TERM "$obs_pid" 2>/dev/null
        for _ in $(seq 200); do
            kill -0 "$obs_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$obs_pid" 2>/dev/null
        wait "$obs_pid" 2>/dev/null
    fi
    for pid in "$obs_xvfb_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The sample show: a few pictures and a slide show folder, drawn here so the
# screenshot needs nothing from outside.
media=$work/media
mkdir -p "$media/slides" "$work/home" "$work/config/obs-studio/basic/scenes" "$work/runtime"
chmod 700 "$work/runtime"
convert -size 1280x720 gradient:'#1d2b64'-'#f8cdda' "$media/background.png"
convert -size 400x400 radial-gradient:'#f5a623'-'#8b2500' "$media/logo.png"
convert -size 1280x160 xc:'#202830' -fill '#e8b04a' -draw 'rectangle 0,0 24,160' \
    "$media/lower third.png"
convert -size 640x360 xc:'#2e86ab' -fill '#f6f5ae' -draw 'circle 320,180 320,60' \
    "$media/slides/slide 1.png"
convert -size 640x360 xc:'#a23b72' -fill '#f18f01' -draw 'rectangle 160,90 480,270' \
    "$media/slides/slide 2.png"
convert -size 640x360 xc:'#3b1f2b' -fill '#c73e1d' -draw 'polygon 320,40 560,320 80,320' \
    "$media/slides/slide 3.png"

collection="$work/config/obs-studio/basic/scenes/Evening Show.json"
cat >"$collection" <<EOF
{"current_scene":"Main","name":"Evening Show","sources":[
{"id":"scene","name":"Opening","settings":{"items":[{"name":"Background"},{"name":"Logo"}]}},
{"id":"scene","name":"Main","settings":{"items":[{"name":"Background"},{"name":"Slides"},{"name":"Lower third"},{"name":"Logo"}]}},
{"id":"image_source","name":"Background","settings":{"file":"$media/background.png"}},
{"id":"image_source","name":"Logo","settings":{"file":"$media/logo.png"}},
{"id":"image_source","name":"Lower third","settings":{"file":"$media/lower third.png"}},
{"id":"slideshow","name":"Slides","settings":{"files":[{"hidden":false,"selected":false,"value":"$media/slides"},{"hidden":false,"selected":false,"value":"$media/logo.png"}]}}
],"transitions":[]}
EOF

# A display of its own: Xvfb picks a free number and writes it to fd 3.
# start_display NAME SIZE sets display_pid and display.
start_display() {
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$work/$1.display" \
        </dev/null >"$work/$1.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 50); do
        [ -s "$work/$1.display" ] && break
        sleep 0.1
    done
    [ -s "$work/$1.display" ] || { echo "Xvfb did not start:" >&2; cat "$work/$1.log" >&2; exit 1; }
    display=:$(head -n1 "$work/$1.display")
}

if [ -n "$live" ]; then
    # OBS Studio with the same collection open and its server on; the window
    # finds port and password in this global.ini, beside the collection, as
    # it finds a user's.
    obs_port=4455
    obs_password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
    printf '%s\n' '[General]' 'FirstRun=true' '' \
        '[Basic]' 'SceneCollection=Evening Show' 'SceneCollectionFile=Evening Show' '' \
        '[OBSWebSocket]' 'FirstLoad=false' 'ServerEnabled=true' "ServerPort=$obs_port" \
        'AlertsEnabled=false' 'AuthRequired=true' "ServerPassword=$obs_password" \
        >"$work/config/obs-studio/global.ini"
    start_display obs 1280x720
    obs_xvfb_pid=$display_pid
    (cd "$work/home" &&
        exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
            HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
            DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 \
            obs --multi --disable-updater --disable-missing-files-check \
            --collection "Evening Show") </dev/null >"$work/obs.log" 2>&1 &
    obs_pid=$!
    obs_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$obs_port") 2>/dev/null; }
    for _ in $(seq 150); do
        obs_answers && break
        kill -0 "$obs_pid" 2>/dev/null ||
            { echo "OBS Studio ended:" >&2; tail -n 30 "$work/obs.log" >&2; exit 1; }
        sleep 0.2
    done
    obs_answers ||
        { echo "OBS Studio's server did not answer:" >&2; tail -n 30 "$work/obs.log" >&2; exit 1; }
fi

start_display window 1200x800
xvfb_pid=$display_pid
DISPLAY=$display
export DISPLAY

# Qt's own file dialog, the one every platform without a desktop gets.
env -u QT_QPA_PLATFORMTHEME -u WAYLAND_DISPLAY \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$root/build/app/tessary" ${live:+"$collection"} </dev/null >"$work/tessary.log" 2>&1 &
app_pid=$!

fail() {
    echo "screenshot.sh: $*" >&2
    cat "$work/tessary.log" >&2
    exit 1
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessary V') ||
    fail "the window did not appear"
window=${window%%$'\n'*}

save_window() {
    mkdir -p "$(dirname "$1")"
    xwd -silent -id "$window" | convert xwd:- -strip png:"$1"
    echo "Saved $1 ($(stat -c %s "$1") bytes)"
}
beside_output() { echo "$(dirname "$output")/$1"; }
# type_into_dialog TITLE TEXT: waits for Qt's own file dialog whose caption
# matches TITLE; its name field has the focus: TEXT replaces what it holds.
type_into_dialog() {
    local dialog
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$1") ||
        fail "the dialog \"$1\" did not appear"
    dialog=${dialog%%$'\n'*}
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$2"
    sleep 0.5
}

# The live picture opens the collection from the command line; the other
# goes through the open dialog as a user would.
if [ -z "$live" ]; then
    # The start page lists the collection folder's collections in the
    # background.
    sleep 2
    save_window "$(beside_output screenshot-start.png)"
    # "Open & analyze OBS JSON file" sits at the window's top left (the start
    # page may hold the focus): click it.
    xdotool windowfocus --sync "$window"
    xdotool mousemove --window "$window" 75 37 click 1
    type_into_dialog '^Load OBS scene file$' "$collection"
    # A Return may only take the completer's suggestion: press it until the
    # dialog has gone.
    for _ in 1 2 3; do
        xdotool search --onlyvisible --name '^Load OBS scene file$' >/dev/null || break
        xdotool key Return
        sleep 0.5
    done
fi

# The caption names the file once the analysis has been shown.
timeout 20 bash -c "until xdotool getwindowname $window | grep -q ' - Evening Show\$'; do sleep 0.2; done" ||
    fail "the collection was not opened"
# Select the first row of the review list (the window opens at its designed
# size, so the row sits at the same place every time; beside OBS Studio the
# live strip under the header has a second row) to show its preview.
# On a busy machine the report and OBS Studio's answer take some seconds.
sleep 15
if [ -n "$live" ]; then
    first_row_y=262
else
    first_row_y=240
fi
xdotool mousemove --window "$window" 380 "$first_row_y" click 1
sleep 3

save_window "$output"
[ -n "$live" ] && exit 0

# "Migrate scene collection" by its mnemonic, into a new folder chosen in
# the folder dialog; the two questions that follow are answered Yes (their
# default) until the new collection lies beside the sample.
target="$work/Evening Show media"
mkdir -p "$target"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+m
type_into_dialog '^Select target directory' "$target"
scenes=$(dirname "$collection")
migrated() { compgen -G "$scenes/Evening Show (migrated *).json" >/dev/null; }
for _ in $(seq 12); do
    migrated && break
    xdotool key Return
    sleep 1
done
migrated || fail "the migration saved no new collection"
sleep 1
save_window "$(beside_output screenshot-migrated.png)"

#!/usr/bin/env bash
# The package stage: builds the Debian package (scripts/package.sh), checks it
# with lintian, installs what it depends on with apt and lets apt try the
# package itself in a dry run, unpacks it into a throwaway root, checks the
# desktop entry and metainfo there and runs the unpacked programs on a sample
# collection.
#
# Nothing of the package lands in the system: a tessary installed on this
# machine stays as it was. The programs run with HOME and the XDG folders
# inside a temporary folder, so the user's real OBS Studio folders are never
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${PACKAGE_PACKAGES[@]}"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
fail() {
    echo "test-package.sh: $*" >&2
    exit 1
}
# The application id names the desktop files; the build takes it from here.
app_id=$(sed -nE 's/^set\(TESSARY_APP_ID ([^ )]+)\)$/\1/p' CMakeLists.txt)
[ -n "$app_id" ] || fail "CMakeLists.txt sets no TESSARY_APP_ID"
installed_before=$(dpkg-query -W -f='${Status} ${Version}' tessary 2>/dev/null || true)

package=$(scripts/package.sh "$@")
echo "Checking $package"

# Only the two programs and the data files; nothing else built here.
expected="./usr/bin/tessary
./usr/bin/tessary-cli
./usr/share/applications/$app_id.desktop
./usr/share/doc/tessary/changelog.Debian.gz
./usr/share/doc/tessary/copyright
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/metainfo/$app_id.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v "/$" | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds other files than expected:
$files"
depends=$(dpkg-deb -f "$package" Depends)
for pkg in "${PLAYBACK_PACKAGES[@]}"; do
    [[ ", $depends," == *[\ \|]"$pkg"[\ ,]* ]] || fail "the package does not depend on $pkg: $depends"
done

# Errors fail; warnings (no manual pages) are shown.
lintian --fail-on error "$package"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# apt installs what the package depends on, as it would for a user
# (recommended extras such as Wayland's platform plugin are left out, as the
# rest of the set-up does), and shows in a dry run that it takes the package.
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get satisfy -y --no-install-recommends "$depends"
apt-get install --simulate --reinstall --allow-downgrades --no-install-recommends \
    "$PWD/$package" >"$work/apt" 2>&1 || fail "apt refuses the package: $(cat "$work/apt")"
grep -q '^Inst tessary ' "$work/apt" || fail "apt would not install the package: $(cat "$work/apt")"

# The package's files, unpacked where the system does not look.
root=$work/root
dpkg-deb -x "$package" "$root"
out=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) &&
    [ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

# A sample show whose media exist: a picture, a video, a slide show folder and
# a stinger transition, one name outside ASCII.
media=$work/media
mkdir -p "$media/slides" "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
printf 'png' >"$media/logo.png"
printf 'mp4' >"$media/intro clip.mp4"
printf 'png' >"$media/slides/slide 1.png"
printf 'webm' >"$media/Übergang.webm"
sample=$work/Sample.json
cat >"$sample" <<JSON
{"current_scene":"Main","name":"Sample show","sources":[
{"id":"scene","name":"Main","settings":{"items":[{"name":"Logo"},{"name":"Intro"},{"name":"Slides"}]}},
{"id":"image_source","name":"Logo","settings":{"file":"$media/logo.png"}},
{"id":"ffmpeg_source","name":"Intro","settings":{"local_file":"$media/intro clip.mp4"}},
{"id":"slideshow","name":"Slides","settings":{"files":[{"hidden":false,"selected":false,"value":"$media/slides"}]}}
],"transitions":[{"id":"obs_stinger_transition","name":"Stinger","settings":{"path":"$media/Übergang.webm"}}]}
JSON
printf 'not a collection' >"$work/broken.json"

# Runs an unpacked program in the temporary home, offscreen, with a time limit
# so that a hang fails the stage; its status is in $status.
run() {
    status=0
    env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        timeout --kill-after=10 60 "$@" >"$work/out" 2>"$work/err" || status=$?
}
expect_status() {
    [ "$status" -eq "$1" ] || {
        cat "$work/out" "$work/err" >&2
        fail "$2: exit status $status, expected $1"
    }
}

run "$root"/usr/bin/tessary-cli report "$sample"
expect_status 0 "tessary-cli report with every item present"
grep -qx 'Name of scene collection is "Sample show"' "$work/out" ||
    fail "the report does not name the collection: $(cat "$work/out")"
[ "$(grep -c 'Status: OK - item exists' "$work/out")" -eq 4 ] ||
    fail "the report does not find the four items: $(cat "$work/out")"

run "$root"/usr/bin/tessary --quit-after-analysis "$sample"
expect_status 0 "tessary --quit-after-analysis"
grep -qx 'All media files verified' "$work/out" ||
    fail "tessary did not show the analysis: $(cat "$work/out" "$work/err")"

run "$root"/usr/bin/tessary --quit-after-analysis "$work/broken.json"
expect_status 2 "tessary --quit-after-analysis on a file that is no collection"
[ -s "$work/err" ] || fail "tessary gave no reason for the broken file"

rm "$media/Übergang.webm"
run "$root"/usr/bin/tessary-cli report "$sample"
expect_status 1 "tessary-cli report with the stinger's video missing"
grep -q 'ERROR - item not found' "$work/out" || fail "the report does not show the missing item"

run "$root"/usr/bin/tessary-cli report "$work/broken.json"
expect_status 2 "tessary-cli report on a file that is no collection"

installed_after=$(dpkg-query -W -f='${Status} ${Version}' tessary 2>/dev/null || true)
[ "$installed_after" = "$installed_before" ] ||
    fail "the stage changed the installed tessary: \"$installed_before\" became \"$installed_after\""
echo "The package stage passed."

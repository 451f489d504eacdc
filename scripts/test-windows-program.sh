#!/usr/bin/env bash
# The Windows program, tested as one: the program and its tests cross-built
# for 64-bit Windows against the libraries of scripts/build-windows-deps.sh,
# the tests run under Wine, then the installer made by
# scripts/package-windows.sh installed silently under Wine, the installed
# programs used on a collection with C:\ paths, the window shown on a virtual
# display and photographed, and the program uninstalled again without a trace.
# Everything lands in build-windows-program/.
#
# The libraries take long to build the first time (see the README). When
# their cache is missing this stage builds it only if TESSARY_BUILD_WINDOWS_DEPS=1;
# otherwise it does not run, and says so in build-windows-program/NOT-RUN,
# which scripts/test.sh prints in its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/jobs.sh
started=$SECONDS

scripts/install-deps.sh cmake ninja-build ccache g++-mingw-w64-x86-64-posix wine wine64 fonts-wine \
    libgtest-dev googletest nsis zip unzip xvfb xdotool x11-apps imagemagick

out="$root/build-windows-program"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
not_run="$out/NOT-RUN"
mkdir -p "$out"
rm -f "$not_run"

prefix=$(scripts/build-windows-deps.sh --print-prefix | tail -n 1)
if [ ! -f "$prefix/.complete" ] && [ "${TESSARY_BUILD_WINDOWS_DEPS:-0}" != 1 ]; then
    cat >"$not_run" <<EOF
THE WINDOWS-PROGRAM STAGE DID NOT RUN: the libraries it builds against are not
in $prefix.
Building them takes longer than the test command may run. Build them once with
    scripts/build-windows-deps.sh
or run the test command with TESSARY_BUILD_WINDOWS_DEPS=1.
EOF
    cat "$not_run"
    exit 0
fi
prefix=$(scripts/build-windows-deps.sh | tail -n 1)

# GoogleTest for the target, built with the Windows layer's stage.
out_gtest="$root/build-windows"
(out=$out_gtest && source scripts/windows-gtest.sh)
gtest_prefix="$out_gtest/googletest"

build="$out/build"
# A fresh clone builds the program and its tests again; the compiler cache,
# outside the repository like the libraries, keeps that short.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tessary/ccache-windows}
export CCACHE_BASEDIR=$root
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DTESSARY_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DTESSARY_WARNINGS_AS_ERRORS=ON \
    -DTESSARY_BUILD_BENCH=OFF -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >"$out/configure.log" ||
    { cat "$out/configure.log"; exit 1; }
cmake --build "$build" --parallel "$jobs"
echo "Windows program and tests built at +$((SECONDS - started)) s"

source scripts/wine-prefix.sh "$out/wineprefix"
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
# The test programs find Qt's DLLs and the compiler's run-time DLLs on the
# path; Qt finds its plug-ins beside its own DLLs.
wine_path() { winepath -w "$1" 2>/dev/null; }
runtime_dirs=("$prefix/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    runtime_dirs+=("$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
done
WINEPATH=$(for d in "${runtime_dirs[@]}"; do wine_path "$d"; done | paste -sd';')
export WINEPATH QT_QPA_PLATFORM=offscreen

# What does not run here, each with its reason (a gtest filter per line).
left_out=(
    "CliTerminal.* Windows file names cannot hold the control characters these tests name files with"
    "MovedShow.AWindowsShow* a show of C:/ paths is faked inside the temporary folder, which only works where C:/ is no drive"
    "BothStyles/ReviewWindowTest.ASoundCanBePausedMutedAndTurnedDown/* Wine runs here without its sound drivers (scripts/wine-prefix.sh), so no sound plays"
    "BothStyles/ReviewPaneTest.SelectingARowPreviewsItsItem/* plays a video and a sound, which Media Foundation under Wine without sound drivers does not do reliably (one run of two passed)"
    "BothStyles/ReviewPaneTest.ASoundPlaysUnderTheAudioPictureAndAnAnimatedPictureMoves/* the same: a sound that plays"
    "StartupProcess.QuitsAfterTheFirstAnalysis* QProcess under Wine does not see a window program end (run from the shell, the same calls end in 5 s)"
    "WindowLookTest.EveryKindOfTextReadsAtLeast4Point5To1 Qt's offscreen platform under Wine has no Windows UI font: its fallback (a DejaVu math font) is far wider, so the paths no longer fit where this test looks"
    "BothStyles/WindowLayoutTest.TheListTakesTheExtraHeightAndItsColumnsFitTheirContent/* the same wide fallback font"
    "BothStyles/WindowLayoutTest.TheLiveStripHasRoomInEveryState/* the same wide fallback font"
    "ItemPictures.BadgesOfOneFamilyDiffer the badges' bold text does not render with the offscreen platform's fonts under Wine"
)
negative=$(printf '%s\n' "${left_out[@]}" | sed -n 's/^\([^ ]*\) .*/\1/p' | paste -sd:)
echo "Left out under Wine:"
printf '  %s\n' "${left_out[@]:-(nothing)}"

status=0
: >"$out/ran-under-wine"
while IFS= read -r program; do
    name=${program#"$build/"}
    echo "== wine $name"
    log="$out/$(basename "$program" .exe).log"
    (cd "$(dirname "$program")" &&
        timeout 300 wine "$program" --gtest_color=no ${negative:+--gtest_filter="-$negative"} \
            </dev/null) \
        >"$log" 2>&1 || { status=1; cat "$log"; echo "FAILED: $name"; }
    tr -d '\r' <"$log" | grep -E '^\[  (FAILED|PASSED|SKIPPED) |^\[==========\]' || true
    tr -d '\r' <"$log" | sed -n 's/^\[ *\(OK\|FAILED\) *\] \([^ ]*\) (.*/\2/p' >>"$out/ran-under-wine"
done < <(find "$build/tests" -name '*_tests.exe' | sort)
sort -u -o "$out/ran-under-wine" "$out/ran-under-wine"
echo "Under Wine: $(wc -l <"$out/ran-under-wine") tests ran."
# What was left out, measured against the Linux build of the same tests
# (scripts/test.sh builds it first): the cases of the filters above, those
# built only for POSIX, and the OBS Studio tests (label obs), which start
# OBS Studio for Linux.
if [ -d "$root/build/tests" ]; then
    while IFS= read -r program; do
        "$program" --gtest_list_tests 2>/dev/null |
            awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
    done < <(find "$root/build/tests" -name '*_tests' -type f -perm -u+x | sort) |
        sort -u >"$out/linux-tests"
    comm -23 "$out/linux-tests" "$out/ran-under-wine" >"$out/left-out"
    echo "Left out under Wine: $(wc -l <"$out/left-out") of the $(wc -l <"$out/linux-tests")" \
        "tests of the Linux build (list: $out/left-out), by suite:"
    sed 's/\..*//' "$out/left-out" | sort | uniq -c | sort -rn | sed 's/^/  /'
fi
[ $status -eq 0 ] || { echo "Tests failed under Wine"; exit 1; }

scripts/package-windows.sh
scripts/test-windows-install.sh
echo "Windows-program stage took $((SECONDS - started)) s"

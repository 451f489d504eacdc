#!/usr/bin/env bash
# Builds Tessary for 64-bit Windows and packs it twice: an installer made
# with NSIS and a portable .zip, both in build-windows-program/package/:
#   Tessary-<version>-setup.exe        (/S installs silently; the installed
#                                       uninstall.exe takes /S as well)
#   Tessary-<version>-windows-x64.zip  (a folder Tessary-<version>)
# The libraries come from scripts/build-windows-deps.sh, which builds them
# first when its cache is missing (that takes long: see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/jobs.sh

scripts/install-deps.sh nsis zip

build="$root/build-windows-program/build"
out="$root/build-windows-program/package"
prefix=$(scripts/build-windows-deps.sh | tail -n 1)

# The test stage configures this build with the tests; alone, the programs
# are enough.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DTESSARY_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DTESSARY_WARNINGS_AS_ERRORS=ON -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$jobs" --target tessary tessary-cli

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="Tessary-$version"
portable="$out/$name"
rm -rf "$out"
mkdir -p "$out"
scripts/deploy-windows.sh "$portable" "$prefix" "$build/app/tessary.exe" "$build/cli/tessary-cli.exe"

zip_file="$out/$name-windows-x64.zip"
(cd "$out" && zip -qr9X "$zip_file" "$name")

# The installer lists every file it installs, so that its uninstaller
# removes those and nothing else.
files_nsh="$out/installer-files.nsh"
remove_nsh="$out/installer-remove.nsh"
in_install_dir() { echo "\$INSTDIR\\${1//\//\\}"; } # a relative path, in Windows' form
(
    cd "$portable"
    # File takes the path on this machine; SetOutPath, Delete and RMDir the
    # installed one.
    for dir in . $(find . -mindepth 1 -type d | sed 's|^\./||' | sort); do
        if [ "$dir" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"$(in_install_dir "$dir")\""; fi
        find "$dir" -maxdepth 1 -type f | sed 's|^\./||' | sort | while IFS= read -r f; do
            echo "File \"$portable/$f\""
        done
    done >"$files_nsh"
    find . -type f | sed 's|^\./||' | sort | while IFS= read -r f; do
        echo "Delete \"$(in_install_dir "$f")\""
    done >"$remove_nsh"
    # Deepest folders first; RMDir leaves a folder that is not empty.
    find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while IFS= read -r d; do
        echo "RMDir \"$(in_install_dir "$d")\""
    done >>"$remove_nsh"
)

installed_kb=$(du -sk "$portable" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DPUBLISHER="The Tessary developers" \
    -DPROGRAM_DIR="$portable" -DFILES_NSH="$files_nsh" -DREMOVE_NSH="$remove_nsh" \
    -DINSTALLED_KB="$installed_kb" -DICON="$root/resources/windows/tessary.ico" \
    -DOUTFILE="$out/$name-setup.exe" resources/windows/installer.nsi

echo "Windows packages:"
ls -l "$out/$name-setup.exe" "$zip_file" | awk '{ printf "  %s  %d bytes\n", $NF, $5 }'
echo "  installed size: $installed_kb KiB"

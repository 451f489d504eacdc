#!/usr/bin/env bash
# The Windows layer's tests: cross-builds platform/ and its tests for 64-bit
# Windows with MinGW-w64 and runs them under Wine. Installs what is missing;
# needs no display. Everything lands in build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/jobs.sh

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 libgtest-dev googletest \
    locales

# A Japanese locale, so that a second run sees the ANSI code page 932.
if ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi

out="$root/build-windows"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# GoogleTest for the target, from the sources Debian ships with libgtest-dev.
source scripts/windows-gtest.sh

cmake -S . -B "$out/tessary" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_PLATFORM_ONLY=ON -DTESSARY_BUILD_BENCH=OFF \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
cmake --build "$out/tessary" --parallel "$jobs"

source scripts/wine-prefix.sh "$out/wineprefix"
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT

# Each test program runs once under Wine; its exit code is the verdict.
# (CTest can run them too, one Wine start per case, which is slower.)
status=0
while IFS= read -r program; do
    echo "== wine ${program#"$out/"}"
    (cd "$(dirname "$program")" && wine "$program" --gtest_color=no </dev/null) || status=1
done < <(find "$out/tessary/tests" -name '*_tests.exe' | sort)

# The code page tests once more where Windows' ANSI code page is 932. The
# locale reaches Wine only through a fresh wineserver. TESSARY_EXPECTED_ACP
# makes the run fail, not skip, when the prefix does not have 932 after all.
wineserver --kill >/dev/null 2>&1 || true
wineserver --wait
platform_tests="$out/tessary/tests/platform/platform_tests.exe"
echo "== wine ${platform_tests#"$out/"} with the ANSI code page 932"
(cd "$(dirname "$platform_tests")" &&
    LC_ALL=ja_JP.UTF-8 TESSARY_EXPECTED_ACP=932 wine "$platform_tests" --gtest_color=no \
        --gtest_filter='*CodePage*:Utf8.*:Utf16.*' </dev/null) | tee "$out/acp932.log" || status=1
grep -q '^\[       OK \] DoubleByteCodePages.TheSystemCodePageIsTheOneTheRunExpects' \
    "$out/acp932.log" || { echo "the run with code page 932 did not check it"; status=1; }
exit $status

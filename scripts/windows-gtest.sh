# shellcheck shell=bash
# Sourced by the Windows stages: builds GoogleTest for 64-bit Windows from
# the sources Debian ships with libgtest-dev (once) and sets gtest_prefix.
# Needs $out (the stage's build folder) and $toolchain.
gtest_prefix="$out/googletest"
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$out/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
    cmake --build "$out/googletest-build" --parallel "$jobs"
    cmake --install "$out/googletest-build"
fi

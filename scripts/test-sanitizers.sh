#!/usr/bin/env bash
# The sanitizer stage: every test built with clang under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer in build-sanitize/, then the
# fuzz corpus replayed through the fuzz target built the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source scripts/jobs.sh
scripts/install-deps.sh clang libclang-rt-14-dev

# -O1 keeps the build quick and the stacks readable.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja \
    -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g" \
    -DTESSARY_SANITIZE=ON -DTESSARY_FUZZ=ON -DTESSARY_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"

# Leaks count for our own code; scripts/lsan.supp names the known ones of the
# system libraries below the window (fonts, graphics, media).
# intercept_tls_get_addr=0: clang 14's LeakSanitizer keeps its own record of
# the dynamic TLS blocks of libraries loaded at run time, and on Debian 12's
# glibc that record can hold a bogus block (seen with the media back-end's
# plugins), on which its leak check crashes ("Tracer caught signal 11") after
# every test has passed. Without the interception it still scans every
# thread's stack, static TLS and the heap.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-sanitize --output-on-failure --timeout 900 -j "$jobs"

# The fuzz target itself over its corpus (absolute paths: it works in an empty
# temporary folder).
build-sanitize/fuzz/analysis_fuzzer -runs=0 "$root/tests/data/fuzz-corpus"

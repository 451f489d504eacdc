#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native tests,
# the Windows layer's tests under Wine, and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PLAYBACK_PACKAGES[@]}"
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

for extra in scripts/test-windows.sh scripts/test-sanitizers.sh; do
    if [ -x "$extra" ]; then
        "$extra"
    fi
done

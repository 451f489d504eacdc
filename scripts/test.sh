#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native tests,
# the Debian package installed and run, the Windows layer's tests and the
# Windows program under Wine, and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/jobs.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PLAYBACK_PACKAGES[@]}" "${CHECK_PACKAGES[@]}" \
    "${OBS_TEST_PACKAGES[@]}"
scripts/check-layers.sh
scripts/check-format.sh
# Warnings are errors here; the run command builds the same code without.
scripts/build.sh -DTESSARY_WARNINGS_AS_ERRORS=ON
# The tests against the real OBS Studio (label obs) run in a network
# namespace of their own; where the machine cannot make one they are skipped,
# and this says why.
obs_skipped=$(build/tests/obs/obs_tests --skip-reason)
if [ -n "$obs_skipped" ]; then
    echo "OBS Studio tests skipped: $obs_skipped"
fi
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"
# The Debian package from the same build, installed and run as a user would.
bash scripts/test-package.sh

# The stages always run: a lost run bit must fail here, not skip a stage.
bash scripts/test-windows.sh
# The whole program for Windows: its tests under Wine, the installer and the
# installed program. It needs the Windows libraries' cache; without it, it
# does not run, and the last lines below say so.
bash scripts/test-windows-program.sh
bash scripts/test-sanitizers.sh

if [ -f build-windows-program/NOT-RUN ]; then
    echo
    echo "=============================================================================="
    cat build-windows-program/NOT-RUN
    echo "=============================================================================="
fi

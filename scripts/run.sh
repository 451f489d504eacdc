#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessary.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PLAYBACK_PACKAGES[@]}"
scripts/build.sh
exec build/app/tessary

#!/usr/bin/env bash
# Builds the Debian package of the two programs into build/ with CPack and
# prints its path. It configures build/ as scripts/build.sh does (extra
# arguments go to CMake's configure step) but builds only the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/jobs.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
cmake --build build --parallel "$jobs" --target tessary tessary-cli >&2
# An older package left beside it would be taken for this one.
rm -f build/tessary_*.deb
(cd build && cpack -G DEB >&2)
package=$(ls build/tessary_*.deb)
echo "$package"

#!/usr/bin/env bash
# Configures and builds the native program and tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
# Extra arguments go to CMake's configure step.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "$jobs"

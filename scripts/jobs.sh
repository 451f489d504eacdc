# shellcheck shell=bash
# Sourced by the scripts that build or run tests: $jobs is how many jobs the
# build and CTest run at once, TESSARY_JOBS if set, else one per processor.
jobs=${TESSARY_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "TESSARY_JOBS must be a positive number of jobs, not \"$jobs\"" >&2
    exit 2
fi

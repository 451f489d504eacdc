#!/usr/bin/env bash
# Every C++ file as clang-format (with the root .clang-format) writes it.
# Prints the files that differ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(git ls-files '*.h' '*.cpp')
if ((${#unformatted[@]})); then
    echo "not formatted with clang-format (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi

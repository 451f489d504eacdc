#!/usr/bin/env bash
# The layers' include rule: a folder includes only from itself and the
# folders below it. Prints every include that breaks the rule and fails.
#   platform <- core <- analysis <- (migration, report, review) <- app, cli
#   (relink builds on migration's rewriting; live, the link to a running
#   OBS Studio, on relink)
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
    [platform]=""
    [core]="platform"
    [analysis]="platform core"
    [migration]="platform core analysis"
    [report]="platform core analysis"
    [review]="platform core analysis"
    [relink]="platform core analysis migration"
    [live]="platform core analysis migration report relink"
    [app]="platform core analysis migration report review relink live flows"
    [flows]="platform core analysis migration report relink"
    [cli]="platform core analysis migration report relink live flows"
)

broken=0
for folder in "${!below[@]}"; do
    allowed=" $folder ${below[$folder]} "
    while IFS=: read -r file line text; do
        included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
        if [[ "$allowed" != *" $included "* ]]; then
            echo "layer rule broken: $file:$line includes $included/ (from $folder/ only:${allowed% })" >&2
            broken=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "$folder" \
                 --include='*.h' --include='*.cpp' || true)
done
exit $broken

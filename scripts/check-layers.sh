#!/usr/bin/env bash
# The layers' include rule: a folder includes only from itself and the
# folders its layer uses, as cmake/Layers.cmake declares them (the same
# declaration the build makes its include roots from). Prints every include
# that breaks the rule and fails. Needs no build tree.
#
# Usage: scripts/check-layers.sh [REPOSITORY_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declaration=cmake/Layers.cmake
[ -f "$declaration" ] || {
    echo "check-layers.sh: no $declaration in $PWD" >&2
    exit 2
}

# Each tessary_layer(<folder> [USES <folder>...]) call, comments dropped and
# a call over several lines joined, as "<folder> <used folder>...".
declare -A uses=()
while read -r layer used; do
    uses[$layer]=$used
done < <(sed 's/#.*//' "$declaration" | tr '\n\t' '  ' |
    grep -oE 'tessary_layer\([^)]*\)' |
    sed -E 's/^tessary_layer\(//; s/\)$//; s/(^| )USES( |$)/ /; s/ +/ /g')
[ "${#uses[@]}" -gt 0 ] || {
    echo "check-layers.sh: $declaration declares no layer" >&2
    exit 2
}

broken=0
for folder in "${!uses[@]}"; do
    [ -d "$folder" ] || continue
    read -ra visible <<<"$folder ${uses[$folder]}"
    allowed=" ${visible[*]} "
    while IFS=: read -r file line text; do
        included=$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([^/"]+)\/.*/\1/' <<<"$text")
        if [[ "$allowed" != *" $included "* ]]; then
            echo "layer rule broken: $file:$line includes $included/ (from $folder/ only: ${visible[*]})" >&2
            broken=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' "$folder" \
                 --include='*.h' --include='*.cpp' || true)
done
exit $broken

#!/usr/bin/env bash
# scripts/check-layers.sh against small trees of its own: it reads the layers
# from cmake/Layers.cmake (a call over several lines and comments included),
# passes a tree that keeps the rule, names each upward include, and passes
# the repository itself.
# Usage: check_layers_test.sh REPOSITORY_ROOT
set -euo pipefail
repo=$1
check=$repo/scripts/check-layers.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

mkdir -p "$work/cmake" "$work/low" "$work/mid" "$work/top/sub"
cat >"$work/cmake/Layers.cmake" <<'CMAKE'
# tessary_layer(top USES low mid) in a comment declares nothing.
tessary_layer(low)
tessary_layer(mid USES low) # uses low
tessary_layer(top
              USES low
                   mid)
CMAKE
printf '#include "low/A.h"\n#include <vector>\n#include "Local.h"\n' >"$work/mid/B.cpp"
printf '#include "mid/B.h"\n  #  include "low/A.h"\n' >"$work/top/sub/C.h"
printf '#include "low/A.h"\n' >"$work/low/A.cpp"

bash "$check" "$work" || fail "a tree that keeps the rule is refused"

# Upward includes, also in the spelling with spaces, and a folder not declared.
printf '#include "mid/B.h"\n' >>"$work/low/A.cpp"
printf '# include "top/sub/C.h"\n#include "other/D.h"\n' >>"$work/mid/B.cpp"
status=0
bash "$check" "$work" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for upward includes, expected 1"
grep -q '^layer rule broken: low/A.cpp:2 includes mid/ (from low/ only: low)$' "$work/err" ||
    fail "low/A.cpp's include of mid/ not named: $(cat "$work/err")"
grep -q '^layer rule broken: mid/B.cpp:4 includes top/' "$work/err" ||
    fail "mid/B.cpp's include of top/ not named: $(cat "$work/err")"
grep -q '^layer rule broken: mid/B.cpp:5 includes other/' "$work/err" ||
    fail "mid/B.cpp's include of other/ not named: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 3 ] || fail "more than the three broken includes named: $(cat "$work/err")"

# Without a declaration the check cannot pass.
rm "$work/cmake/Layers.cmake"
status=0
bash "$check" "$work" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "exit status $status without cmake/Layers.cmake, expected 2"

bash "$check" "$repo" || fail "the repository breaks the layer rule"
echo "The layer check passed."

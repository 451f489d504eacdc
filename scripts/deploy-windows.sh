#!/usr/bin/env bash
# Puts beside Windows programs exactly the DLLs and Qt plug-ins they load.
#
# Usage: scripts/deploy-windows.sh <folder> <windows-deps prefix> <program.exe>...
#
# The plug-ins follow Qt's rules for the modules the programs import: Qt Gui
# loads a platform plug-in (qwindows) and image format plug-ins, Qt Svg adds
# the SVG icon engine, Qt Widgets a style, Qt Multimedia its media back-end.
# The DLLs are then whatever the programs and plug-ins import, followed
# recursively, found in the prefix or in the compiler's run-time folders; an
# import found in neither is Windows' own. Nothing is listed by hand.
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 <folder> <windows-deps prefix> <program.exe>..." >&2
    exit 2
fi
out=$1
prefix=$2
shift 2
mingw=x86_64-w64-mingw32
objdump=$mingw-objdump

# Where an imported DLL may come from, in this order.
search_dirs=("$prefix/bin")
for runtime in libstdc++-6.dll libwinpthread-1.dll; do
    search_dirs+=("$(dirname "$(realpath "$($mingw-g++-posix -print-file-name=$runtime)")")")
done

imports() { # the DLL names a PE file imports
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}
find_dll() { # name -> path, or nothing for a DLL of Windows itself
    local dir found
    for dir in "${search_dirs[@]}"; do
        # Windows matches DLL names without regard to case.
        found=$(find "$dir" -maxdepth 1 -iname "$1" -print -quit)
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
    done
}

mkdir -p "$out"
declare -A placed=()
queue=()
place() { # file, folder below $out
    local name
    name=$(basename "$1")
    [ -n "${placed[$2/$name]:-}" ] && return
    placed[$2/$name]=1
    mkdir -p "$out/$2"
    cp "$1" "$out/$2/$name"
    # Debugging symbols are no use to a user and make most of the size.
    "$mingw-strip" --strip-unneeded "$out/$2/$name"
    queue+=("$out/$2/$name")
}

for program in "$@"; do
    place "$program" .
done

# Qt's plug-in rules, applied to the Qt modules the programs import.
program_imports=$(for program in "$@"; do imports "$program"; done | sort -u)
plugins="$prefix/plugins"
uses() { grep -qix "Qt6$1.dll" <<<"$program_imports"; }
plugin_dirs=()
if uses Gui || uses Widgets; then
    plugin_dirs+=(platforms imageformats)
    uses Svg && plugin_dirs+=(iconengines)
fi
uses Widgets && plugin_dirs+=(styles)
uses Multimedia && plugin_dirs+=(multimedia)
for dir in "${plugin_dirs[@]}"; do
    for plugin in "$plugins/$dir"/*.dll; do
        [ -e "$plugin" ] || continue
        # Of the platform plug-ins only Windows' own: the others are for
        # tests and servers.
        if [ "$dir" = platforms ] && [ "$(basename "$plugin")" != qwindows.dll ]; then
            continue
        fi
        place "$plugin" "$dir"
    done
done

# The DLLs, followed through every placed file's imports.
i=0
while [ $i -lt ${#queue[@]} ]; do
    file=${queue[$i]}
    i=$((i + 1))
    while IFS= read -r dll; do
        found=$(find_dll "$dll")
        [ -n "$found" ] && place "$found" .
    done < <(imports "$file")
done

echo "Deployed ${#placed[@]} files into $out"

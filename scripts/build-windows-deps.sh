#!/usr/bin/env bash
# Cross-builds what the Windows program links against - zlib, libarchive and
# the Qt modules it uses - with Debian's MinGW-w64 toolchain, from Debian's
# own source packages of the versions the Linux build is built with.
#
# The result is a prefix in the user's cache, named by those versions and by
# the options below, and reused while they match:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/tessary/windows-deps-<versions>-<hash>
# The last line of the output is that folder. Each stage leaves a stamp, so a
# run that stopped picks up at the stage it stopped in.
#
# Usage: scripts/build-windows-deps.sh [--print-prefix]
#   --print-prefix  only print the folder the cache has (or would have)
#   TESSARY_JOBS    parallel compile jobs (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/jobs.sh
started=$SECONDS

# What each component is built from: a binary package the Linux build
# installs names the source package and its version.
components=(zlib libarchive qtbase qtsvg qtimageformats qtwebsockets qtmultimedia)
declare -A from_package=(
    [zlib]=zlib1g-dev [libarchive]=libarchive-dev [qtbase]=qt6-base-dev [qtsvg]=qt6-svg-dev
    [qtimageformats]=qt6-image-formats-plugins [qtwebsockets]=qt6-websockets-dev
    [qtmultimedia]=qt6-multimedia-dev
)

# The options, one array per component; they name the cache folder too.
zlib_options=(-DZLIB_BUILD_EXAMPLES=OFF)
# Zip files with Deflate are all the program reads and writes; every other
# format library and codec stays out, and so do the command-line tools.
libarchive_options=(
    -DENABLE_ZLIB=ON -DENABLE_BZip2=OFF -DENABLE_LZMA=OFF -DENABLE_LZ4=OFF -DENABLE_ZSTD=OFF
    -DENABLE_LZO=OFF -DENABLE_LIBB2=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF
    -DENABLE_NETTLE=OFF -DENABLE_CNG=ON -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF
    -DENABLE_PCREPOSIX=OFF -DENABLE_PCRE2POSIX=OFF -DENABLE_LibGCC=OFF -DENABLE_ICONV=OFF
    -DENABLE_ACL=OFF -DENABLE_XATTR=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF
    -DENABLE_TEST=OFF -DENABLE_INSTALL=ON
)
# Qt's own third-party copies (zlib, PCRE2, PNG, JPEG, FreeType, HarfBuzz)
# go into the DLLs, so nothing else has to be found for Windows. Off, and
# why that is safe:
#   sql, dbus        - no module of the program uses Qt SQL or D-Bus, and
#                      D-Bus is not a Windows service;
#   opengl, vulkan   - the widgets paint with the raster engine, and video
#                      frames reach the screen through Direct3D 11 (QRhi);
#   printsupport     - the program prints nothing;
#   direct2d         - a second Windows platform plug-in; qwindows is the one
#                      Qt loads by default (in Qt 6.4 this also leaves out the
#                      optional DirectWrite font database: fonts come through
#                      the default GDI font database);
#   sql/printsupport also drop their plug-ins; examples and Qt's own tests
#   are never built.
qtbase_options=(
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF
    -DINPUT_openssl=no
)
qtsvg_options=()
# The previews show PNG, JPEG, GIF and BMP (Qt Gui reads those) and TGA and
# WebP (these plug-ins, WebP with its bundled libwebp); the other formats of
# the module are never previewed.
qtimageformats_options=(-DFEATURE_tiff=OFF -DFEATURE_icns=OFF -DFEATURE_wbmp=OFF
                        -DFEATURE_mng=OFF -DFEATURE_jasper=OFF -DFEATURE_macheif=OFF)
qtwebsockets_options=()
# Windows Media Foundation is the back-end; FFmpeg is not built here, nor is
# spatial audio (a module of its own the program does not use). Qt's search
# for the Media Foundation libraries spells some names in capitals, which a
# file system that tells case apart does not find: they are named here.
mingw_lib=/usr/x86_64-w64-mingw32/lib
qtmultimedia_options=(
    -DFEATURE_wmf=ON -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF -DFEATURE_spatialaudio=OFF
    -DWMF_MF_LIBRARY=$mingw_lib/libmf.a -DWMF_MFUUID_LIBRARY=$mingw_lib/libmfuuid.a
    -DWMF_MFPLAT_LIBRARY=$mingw_lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$mingw_lib/libmfcore.a
    -DWMF_PROPSYS_LIBRARY=$mingw_lib/libpropsys.a
)
# Every Qt module: release build, shared, nothing but the module itself.
qt_common_options=(-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
                   -DBUILD_SHARED_LIBS=ON -DQT_GENERATE_SBOM=OFF)
# Bump when the build steps change in a way the options above do not show.
recipe_revision=1

# Wine runs the checks that configure runs (libarchive's); without it the
# toolchain names no emulator and CMake 3.25 crashes on them.
host_packages=(cmake ninja-build ccache dpkg-dev g++-mingw-w64-x86-64-posix wine wine64
               qt6-base-dev qt6-base-dev-tools qt6-shadertools-dev qt6-shader-baker
               "${from_package[@]}")
scripts/install-deps.sh "${host_packages[@]}"

declare -A version
for c in "${components[@]}"; do
    version[$c]=$(dpkg-query -W -f='${source:Version}' "${from_package[$c]}")
done
declare -A source_package
for c in "${components[@]}"; do
    source_package[$c]=$(dpkg-query -W -f='${source:Package}' "${from_package[$c]}")
done

toolchain_src="$root/cmake/mingw-w64-x86_64.cmake"
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
hash=$(
    {
        for c in "${components[@]}"; do echo "$c ${source_package[$c]} ${version[$c]}"; done
        declare -p zlib_options libarchive_options qtbase_options qtsvg_options \
            qtimageformats_options qtwebsockets_options qtmultimedia_options qt_common_options \
            recipe_revision
        echo "gcc $compiler_version"
    } | sha256sum | cut -c1-12
)
qt_version=${version[qtbase]%%[+-]*}
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tessary"
prefix="$cache_root/windows-deps-qt$qt_version-gcc$compiler_version-$hash"
if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "Windows dependencies are ready in $prefix"
    echo "$prefix"
    exit 0
fi

work="$prefix.work"
mkdir -p "$prefix" "$work"
stamp() { touch "$work/$1.done"; }
done_already() { [ -f "$work/$1.done" ]; }
progress() { printf '[windows-deps %s +%dm%02ds] %s\n' "$(date +%H:%M:%S)" \
    $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) "$*"; }

export CCACHE_DIR=${CCACHE_DIR:-/work/.ccache}
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
# Paths inside the build trees differ between runs; ccache hits anyway.
export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1

# The toolchain is copied into the prefix: Qt's own toolchain file, which
# the modules after qtbase are configured with, refers to it.
mkdir -p "$prefix/share/tessary"
cp "$toolchain_src" "$prefix/share/tessary/mingw-w64-x86_64.cmake"
toolchain="$prefix/share/tessary/mingw-w64-x86_64.cmake"

# --- Sources: apt's source download, with an apt state of our own --------
# The deb-src entries are the machine's configured deb entries with their
# type switched, keeping the archives' keys (Signed-By), so apt verifies the
# downloads as it does for the binary packages. The system's lists stay as
# they are.
apt_dir="$work/apt"
apt_options=(
    -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::status=/var/lib/dpkg/status"
    -o "Debug::NoLocking=1"
)
[ "$(id -u)" -eq 0 ] && apt_options+=(-o "APT::Sandbox::User=root")
if ! done_already sources-list; then
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" \
        "$apt_dir/sources.list.d"
    : >"$apt_dir/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list \
            >"$apt_dir/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        # deb822 stanzas: a "Types:" line naming deb becomes deb-src alone.
        awk 'tolower($1) == "types:" { has = 0; for (i = 2; i <= NF; i++) if ($i == "deb") has = 1;
                                       print (has ? "Types: deb-src" : "Types: none"); next }
             { print }' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" \
            >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    stamp sources-list
fi
fetch_source() { # component
    local c=$1
    if done_already "source-$c"; then
        return
    fi
    if ! done_already apt-update; then
        progress "Fetching the source package lists"
        apt-get "${apt_options[@]}" -qq update
        stamp apt-update
    fi
    progress "Fetching ${source_package[$c]} ${version[$c]}"
    mkdir -p "$work/src"
    rm -rf "$(source_dir "$c")"
    if ! (cd "$work/src" && apt-get "${apt_options[@]}" -qq source \
        "${source_package[$c]}=${version[$c]}" >/dev/null); then
        # A mirror may lack a file of the version asked for. For a Qt module
        # the release tag of Qt's own repository is the same upstream source
        # (without Debian's patches): TESSARY_QT_GIT names a git repository
        # per module, %s standing for the module's name.
        local git_dir
        git_dir=$(printf "${TESSARY_QT_GIT:-}" "$c")
        if [[ "$c" != qt* || -z "${TESSARY_QT_GIT:-}" ]] ||
            ! git -C "$git_dir" rev-parse -q --verify "v$(upstream_version "$c")^{commit}" >/dev/null; then
            echo "The source of ${source_package[$c]} ${version[$c]} could not be fetched." >&2
            [[ "$c" == qt* ]] && echo "Set TESSARY_QT_GIT to take Qt's release tag instead," \
                "e.g. TESSARY_QT_GIT=/src/qt/%s.git" >&2
            exit 1
        fi
        progress "Taking $c from the tag v$(upstream_version "$c") of $git_dir (not Debian's source)"
        rm -rf "$(source_dir "$c")"
        mkdir -p "$(source_dir "$c")"
        git -C "$git_dir" archive "v$(upstream_version "$c")" | tar -x -C "$(source_dir "$c")"
        echo "$c: Qt's release tag v$(upstream_version "$c")" >"$work/source-$c.done"
    else
        echo "$c: Debian's source package ${source_package[$c]} ${version[$c]}" >"$work/source-$c.done"
    fi
}
upstream_version() { # component: the Debian version without epoch, revision, +dfsg
    local v=${version[$1]#*:}
    v=${v%-*}
    echo "${v%+dfsg*}"
}
source_dir() {
    local c=$1 upstream
    upstream=${version[$c]#*:}
    upstream=${upstream%-*}
    echo "$work/src/${source_package[$c]}-${upstream}"
}

# --- Builds -------------------------------------------------------------
build_cmake() { # component, toolchain, options...
    local c=$1 tc=$2
    shift 2
    if done_already "$c"; then
        return
    fi
    fetch_source "$c"
    if [ "$(type -t "prepare_$c")" = function ] && ! done_already "prepared-$c"; then
        "prepare_$c"
        stamp "prepared-$c"
    fi
    progress "Configuring $c ${version[$c]}"
    cmake -S "$(source_dir "$c")" -B "$work/build/$c" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix${install_subdir[$c]:+/${install_subdir[$c]}}" \
        -DCMAKE_PREFIX_PATH="$prefix" "$@" \
        >"$work/$c-configure.log" 2>&1 || {
        tail -n 40 "$work/$c-configure.log"
        echo "Configuring $c failed; the whole log is $work/$c-configure.log" >&2
        exit 1
    }
    local targets_name="${c}_targets[@]" targets=()
    targets=("${!targets_name:-}")
    [ -n "${targets[0]}" ] || targets=(all)
    progress "Building $c ($(ninja -C "$work/build/$c" -t commands "${targets[@]}" | wc -l) steps)"
    nice -n 5 cmake --build "$work/build/$c" --parallel "$jobs" --target "${targets[@]}" -- -k 0 2>&1 |
        awk -v c="$c" '/^\[[0-9]+\/[0-9]+\]/ { n++; if (n % 100 == 0) { printf "  %s %s\n", c, $1; fflush() } next }
                       { print; fflush() }'
    [ "${PIPESTATUS[0]}" -eq 0 ] || {
        echo "Building $c failed" >&2
        exit 1
    }
    if [ "${targets[0]}" = all ]; then
        cmake --install "$work/build/$c" >"$work/$c-install.log"
    else
        "install_$c"
    fi
    stamp "$c"
    progress "Installed $c"
}

# Debian's zlib source leaves out win32/, whose version resource the DLL is
# built with on MinGW; a plain one stands in for it.
fetch_source zlib
if [ ! -f "$(source_dir zlib)/win32/zlib1.rc" ]; then
    mkdir -p "$(source_dir zlib)/win32"
    cat >"$(source_dir zlib)/win32/zlib1.rc" <<'RC'
#include <winver.h>
#include "../zlib.h"
VS_VERSION_INFO VERSIONINFO
FILEVERSION ZLIB_VER_MAJOR, ZLIB_VER_MINOR, ZLIB_VER_REVISION, 0
PRODUCTVERSION ZLIB_VER_MAJOR, ZLIB_VER_MINOR, ZLIB_VER_REVISION, 0
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904E4"
        BEGIN
            VALUE "FileDescription", "zlib data compression library\0"
            VALUE "FileVersion", ZLIB_VERSION "\0"
            VALUE "OriginalFilename", "zlib1.dll\0"
            VALUE "ProductName", "zlib\0"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x0409, 1252
    END
END
RC
fi
# zlib goes into a folder of its own: its zlib.h in the prefix's include
# folder would stand before Qt's own (prefixed) copy, which Qt SVG uses. Its
# DLL joins the others in bin/.
declare -A install_subdir=([zlib]=zlib)
build_cmake zlib "$toolchain" "${zlib_options[@]}"
# libarchive always builds a static library beside the DLL; only the DLL,
# its import library and the two public headers are used.
libarchive_targets=(archive)
install_libarchive() {
    local b="$work/build/libarchive"
    install -D -m 644 -t "$prefix/bin" "$(find "$b" -name 'libarchive*.dll' -print -quit)"
    install -D -m 644 -t "$prefix/lib" "$(find "$b" -name 'libarchive*.dll.a' -print -quit)"
    install -D -m 644 -t "$prefix/include" "$(source_dir libarchive)/libarchive/archive.h" \
        "$(source_dir libarchive)/libarchive/archive_entry.h"
}
# zlib is named to it: the prefix is not below the toolchain's find root.
install -D -m 644 -t "$prefix/bin" "$prefix/zlib/bin/libzlib.dll"
build_cmake libarchive "$toolchain" "${libarchive_options[@]}" \
    -DZLIB_INCLUDE_DIR="$prefix/zlib/include" -DZLIB_LIBRARY="$prefix/zlib/lib/libzlib.dll.a"
# A libarchive without zlib would build fine and then fail on every .zip.
libarchive_imports=$(x86_64-w64-mingw32-objdump -p "$prefix/bin/libarchive.dll")
grep -qi 'DLL Name: libzlib.dll' <<<"$libarchive_imports" || {
    echo "libarchive was built without zlib" >&2
    exit 1
}
# Two changes to Debian's qtbase for the Windows platform plug-in:
# - Debian's source leaves out the Wintab headers (src/3rdparty/wintab, not
#   free software), so the plug-in is built without Wintab tablets; pens
#   still reach it through Windows' own pointer messages.
# - Without OpenGL, its check for a software OpenGL still named OpenGL's
#   classes whenever "dynamicgl" is on; it is off there with OpenGL.
# - Without Direct2D, Qt Gui leaves out its DirectWrite font database, which
#   the plug-in offers on request (fontengine=directwrite); the request is
#   then not offered, and the default font database (GDI) is the one used.
prepare_qtbase() {
    local dir
    dir="$(source_dir qtbase)/src/plugins/platforms/windows"
    sed -i 's/QT_CONFIG(tabletevent)/0 \/* no Wintab headers *\//' "$dir"/*.cpp "$dir"/*.h
    sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION FALSE # no Wintab headers/' \
        "$dir/CMakeLists.txt"
    sed -i 's/QT_CONFIG(dynamicgl)/(QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl))/' "$dir"/*.cpp "$dir"/*.h
    sed -i 's/QT_CONFIG(directwrite3)/(QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d))/' \
        "$dir"/*.cpp "$dir"/*.h
}
build_cmake qtbase "$toolchain" "${qt_common_options[@]}" "${qtbase_options[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
# The other modules find the target Qt through its own toolchain file, which
# adds the prefix to the find root and names the host Qt.
qt_toolchain="$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
for c in qtsvg qtimageformats qtwebsockets; do
    options_name="${c}_options[@]"
    build_cmake "$c" "$qt_toolchain" "${qt_common_options[@]}" "${!options_name}"
done
# Qt Multimedia names some headers with capitals the files do not have
# (Mferror.h for MinGW-w64's mferror.h, QUrl.h for Qt's qurl.h); on a file
# system that tells case apart the includes are spelled as the files are.
prepare_qtmultimedia() {
    local mingw=/usr/x86_64-w64-mingw32/include file name lower
    while IFS= read -r file; do
        for name in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([A-Za-z0-9_]*\.h\)[>"].*/\1/p' "$file"); do
            lower=${name,,}
            [ "$name" != "$lower" ] || continue
            { [ -e "$mingw/$name" ] || [ -e "$(dirname "$file")/$name" ]; } && continue
            if [ -e "$mingw/$lower" ] || compgen -G "$prefix/include/Qt*/$lower" >/dev/null; then
                sed -i "s/\([<\"]\)$name\([>\"]\)/\1$lower\2/" "$file"
            fi
        done
    done < <(grep -rlE '#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*\.h[>"]' \
        "$(source_dir qtmultimedia)/src")
    # Where Windows has no audio endpoint service (no sound device, as under
    # Wine without one), the device enumerator is never made; listing the
    # devices then read through a null pointer and ended the program.
    sed -i '/^QList<QAudioDevice> QWindowsMediaDevices::availableDevices(QAudioDevice::Mode mode) const$/{n;s/^{$/{\n    if (!m_deviceEnumerator)\n        return {};/}' \
        "$(source_dir qtmultimedia)/src/multimedia/windows/qwindowsmediadevices.cpp"
}
# Qt Multimedia compiles its shaders with the host's Qt Shader Tools (qsb);
# their CMake package is the host's too, as no Windows build of them is needed.
build_cmake qtmultimedia "$qt_toolchain" "${qt_common_options[@]}" "${qtmultimedia_options[@]}" \
    -DQt6ShaderTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6ShaderTools

# Where each part came from, for whoever ships the result.
for c in "${components[@]}"; do cat "$work/source-$c.done"; done >"$prefix/SOURCES"
# The build trees are not needed any more; ccache keeps what a rebuild needs.
rm -rf "$work"
date -u +%FT%TZ >"$prefix/.complete"
progress "Windows dependencies built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
echo "$prefix"

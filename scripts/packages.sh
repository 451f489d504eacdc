# Debian 12 packages, sourced by the set-up scripts.
BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-websockets-dev
    qt6-image-formats-plugins qt6-qpa-plugins
    libgl-dev libarchive-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)
# What playback needs at run time: Qt's multimedia back-end and GStreamer's codecs.
PLAYBACK_PACKAGES=(
    libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-alsa gstreamer1.0-pulseaudio
)
# What the test command's checks need beyond the build (the validators also
# check the desktop entry and metainfo in the regular tests).
CHECK_PACKAGES=(clang-format desktop-file-utils appstream)
# What building and checking the Debian package needs (scripts/package.sh,
# scripts/test-package.sh).
PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
# What the tests against the real OBS Studio need: OBS itself, a virtual
# display for it, and ip to bring up loopback in their network namespace
# (unshare comes with util-linux); QtWebSockets for the test's own client.
OBS_TEST_PACKAGES=(obs-studio xvfb iproute2 util-linux qt6-websockets-dev)

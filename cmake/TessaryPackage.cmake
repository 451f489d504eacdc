# The Debian package (scripts/package.sh): what `cmake --install` installs,
# plus the copyright file and the change log Debian asks of every package.
# Its dependencies are the Debian 12 runtime packages: what dpkg-shlibdeps
# finds the programs linked against, and the plugins Qt loads at run time,
# which it cannot see.
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

set(TESSARY_PACKAGE_MAINTAINER "The Tessary developers <tessary@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(TESSARY_DEBIAN_VERSION ${PROJECT_VERSION}-1)

# The Debian files go only into the package: a plain `cmake --install` leaves
# them out (they are a component of their own, outside the default set).
execute_process(COMMAND date -u -R -d ${TESSARY_RELEASE_DATE}
                OUTPUT_VARIABLE TESSARY_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "TESSARY_RELEASE_DATE is no date: ${TESSARY_RELEASE_DATE}")
endif()
set(_debian ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.Debian.in
               ${_debian}/changelog.Debian @ONLY)
# -n: no name or time stamp in the header, so the same text packs the same.
execute_process(COMMAND gzip -9nc ${_debian}/changelog.Debian
                OUTPUT_FILE ${_debian}/changelog.Debian.gz RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip could not pack the Debian change log")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${_debian}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessary COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "The Tessary developers")
set(CPACK_PACKAGE_CONTACT ${TESSARY_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check and gather the media of OBS Studio scene collections")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tessary opens an OBS Studio scene collection file and shows which media files\n"
    "and folders it refers to and whether each exists. It previews them and\n"
    "migrates the collection: the media are copied into one new folder and a new\n"
    "scene collection with the new paths is written beside the others. It also\n"
    "finds moved media again and packs a show for another computer.\n"
    "\n"
    "The package holds the window, tessary, and the command-line companion,\n"
    "tessary-cli, for reports and migrations from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The default set of files plus the Debian component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tessary;ALL;/"
                                 "${CMAKE_BINARY_DIR};Tessary;debian;/")
set(CPACK_STRIP_FILES ON)
set(_dir_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                     WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${_dir_permissions})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSARY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded at run time, unseen by dpkg-shlibdeps: the WebP/TGA image plugins
# and the GStreamer elements Qt Multimedia's back-end plays the media with
# (scripts/packages.sh lists them as PLAYBACK_PACKAGES). The programs link
# the libraries that bring the rest, which dpkg-shlibdeps adds: libqt6gui6
# with the X11 and offscreen platform plugins, libqt6svg6 with the SVG image
# and icon plugins, libqt6multimedia6 with the GStreamer back-end. Wayland's
# platform plugin is only recommended: X11's serves there too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-alsa | gstreamer1.0-pulseaudio"
)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, gstreamer1.0-pulseaudio")

include(CPack)

# What `cmake --install` puts where: the two programs into bin/ (their own
# CMakeLists.txt say so) and, on freedesktop systems, the desktop entry, the
# icon and the AppStream metainfo under share/. Nothing else is installed:
# the libraries are static and linked into the programs, and the test and
# benchmark programs stay in the build tree.

# Placeholders until the project has a public home.
set(TESSARY_HOMEPAGE "https://github.com/tessary/tessary")
set(TESSARY_SCREENSHOT_URL
    "https://raw.githubusercontent.com/tessary/tessary/main/docs/screenshot.png")

if(UNIX AND NOT APPLE)
    # The files carry the application id in their names and in the names they
    # give each other; the sources are named for the program, and the id is
    # filled in here.
    set(_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
    set(_generated ${CMAKE_BINARY_DIR}/desktop)
    configure_file(${_desktop}/tessary.desktop.in ${_generated}/${TESSARY_APP_ID}.desktop @ONLY)
    configure_file(${_desktop}/tessary.metainfo.xml.in ${_generated}/${TESSARY_APP_ID}.metainfo.xml
                   @ONLY)
    install(FILES ${_generated}/${TESSARY_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${_desktop}/tessary.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TESSARY_APP_ID}.svg)
    install(FILES ${_generated}/${TESSARY_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

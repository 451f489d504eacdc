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
    set(_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
    configure_file(${_desktop}/${TESSARY_APP_ID}.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/desktop/${TESSARY_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${_desktop}/${TESSARY_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${_desktop}/${TESSARY_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_BINARY_DIR}/desktop/${TESSARY_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

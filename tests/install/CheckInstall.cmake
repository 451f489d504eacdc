# Installs BUILD_DIR into a temporary prefix and checks what lands there.
# Arguments: BUILD_DIR, APP_ID, DESKTOP_FILE_VALIDATE, APPSTREAMCLI (the
# validators; a missing one is skipped with a note).
if(DEFINED ENV{TMPDIR})
    set(tmp $ENV{TMPDIR})
else()
    set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(prefix ${tmp}/tessary-install-${suffix})

function(check_install)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(SEND_ERROR "cmake --install failed")
        return()
    endif()

    # Only the programs and the data files: no libraries, no test programs.
    file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
    list(SORT installed)
    set(expected
        bin/tessary
        bin/tessary-cli
        share/applications/${APP_ID}.desktop
        share/icons/hicolor/scalable/apps/${APP_ID}.svg
        share/metainfo/${APP_ID}.metainfo.xml)
    if(NOT installed STREQUAL expected)
        message(SEND_ERROR "installed: ${installed}\nexpected: ${expected}")
    endif()

    # The desktop finds the icon and the software centre the desktop entry by
    # the names the files give each other.
    set(desktop ${prefix}/share/applications/${APP_ID}.desktop)
    set(metainfo ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
    file(STRINGS ${desktop} icon REGEX "^Icon=")
    if(NOT icon STREQUAL "Icon=${APP_ID}")
        message(SEND_ERROR "the desktop entry names the icon ${icon}, not ${APP_ID}")
    endif()
    file(READ ${metainfo} metainfo_text)
    if(NOT metainfo_text MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
        message(SEND_ERROR "the metainfo does not launch ${APP_ID}.desktop")
    endif()

    if(DESKTOP_FILE_VALIDATE)
        execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop} OUTPUT_VARIABLE out
                        ERROR_VARIABLE out RESULT_VARIABLE failed)
        if(failed OR NOT out STREQUAL "")
            message(SEND_ERROR "desktop-file-validate: ${out}")
        endif()
    else()
        message(STATUS "desktop-file-validate not installed: the desktop entry is not validated")
    endif()
    if(APPSTREAMCLI)
        execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} OUTPUT_VARIABLE out
                        ERROR_VARIABLE out RESULT_VARIABLE failed)
        if(failed)
            message(SEND_ERROR "appstreamcli validate: ${out}")
        endif()
    else()
        message(STATUS "appstreamcli not installed: the metainfo is not validated")
    endif()
endfunction()

check_install()
file(REMOVE_RECURSE ${prefix})

# The Windows resources of a program: the icon, the version information that
# Explorer's Properties and the list of programs show, and a manifest that
# names the Windows versions the program knows, so that Windows reports its
# real version to it.
set(TESSARY_PUBLISHER "The Tessary developers")

function(tessary_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(TESSARY_RC_NAME ${target})
    set(TESSARY_RC_FILE_NAME ${target}.exe)
    set(TESSARY_RC_DESCRIPTION ${description})
    set(TESSARY_RC_ICON ${PROJECT_SOURCE_DIR}/resources/windows/tessary.ico)
    set(TESSARY_RC_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/program.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${TESSARY_RC_ICON}
                                                           ${TESSARY_RC_MANIFEST})
endfunction()

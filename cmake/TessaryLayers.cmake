# tessary_include_root(<target> <folder>...)
# Gives target an include root of its own that holds only the named source
# folders, so that "#include "app/..."" from a lower layer fails to build.
# The root is a folder of links in the build tree; where the system refuses
# links (Windows without developer mode) the repository root stands in, and
# scripts/check-layers.sh still holds the rule.
function(tessary_include_root target)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    file(MAKE_DIRECTORY ${root})
    set(linked TRUE)
    foreach(folder IN LISTS ARGN)
        if(NOT EXISTS ${root}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder}
                 RESULT failed SYMBOLIC)
            if(failed)
                set(linked FALSE)
            endif()
        endif()
    endforeach()
    if(linked)
        target_include_directories(${target} PUBLIC ${root})
    else()
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    endif()
endfunction()

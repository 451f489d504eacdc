# The include rule of the layers (declared in cmake/Layers.cmake): a library
# names its layer, and gets an include root that holds only its layer's folder
# and the folders that layer uses, so that "#include "app/..."" from a lower
# layer fails to build. A root is a folder of symbolic links in the build
# tree, one per layer.

# tessary_layer(<folder> [USES <folder>...])
# Declares a layer. Layers come bottom up: each used folder is declared
# already, and a layer uses everything the layers it uses do, since their
# headers include from there.
function(tessary_layer layer)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tessary_layer(${layer} ${ARGN}): write tessary_layer(<folder> USES <folder>...)")
    endif()
    get_property(declared GLOBAL PROPERTY TESSARY_LAYERS)
    if(layer IN_LIST declared)
        message(FATAL_ERROR "the layer ${layer} is declared twice")
    endif()
    foreach(used IN LISTS arg_USES)
        if(NOT used IN_LIST declared)
            message(FATAL_ERROR "the layer ${layer} uses ${used}, which is not declared below it")
        endif()
        get_property(deeper GLOBAL PROPERTY TESSARY_LAYER_${used}_USES)
        foreach(folder IN LISTS deeper)
            if(NOT folder IN_LIST arg_USES)
                message(FATAL_ERROR
                        "the layer ${layer} uses ${used}, which uses ${folder}: ${layer} must use ${folder} too")
            endif()
        endforeach()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TESSARY_LAYERS ${layer})
    set_property(GLOBAL PROPERTY TESSARY_LAYER_${layer}_USES ${arg_USES})

    set(root ${CMAKE_BINARY_DIR}/include-roots/${layer})
    set(folders ${layer} ${arg_USES})
    file(MAKE_DIRECTORY ${root})
    # A folder the layer no longer uses must not stay visible from an older
    # configure, nor a link into another checkout.
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    foreach(entry IN LISTS entries)
        set(link ${root}/${entry})
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} target)
        else()
            set(target "")
        endif()
        if(NOT entry IN_LIST folders OR NOT target STREQUAL "${PROJECT_SOURCE_DIR}/${entry}")
            file(REMOVE ${link})
        endif()
    endforeach()
    foreach(folder IN LISTS folders)
        if(NOT EXISTS ${root}/${folder} AND NOT IS_SYMLINK ${root}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} RESULT failed SYMBOLIC)
            if(failed)
                set_property(GLOBAL PROPERTY TESSARY_LINK_FAILURE "${failed}")
                set(root ${PROJECT_SOURCE_DIR})
                break()
            endif()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY TESSARY_LAYER_${layer}_ROOT ${root})
endfunction()

# tessary_include_root(<target> <layer>)
# Gives target the include root of its layer.
function(tessary_include_root target layer)
    if(ARGN)
        message(FATAL_ERROR "tessary_include_root(${target} ${layer} ${ARGN}): name only the "
                            "target's layer; cmake/Layers.cmake says which folders it uses")
    endif()
    get_property(root GLOBAL PROPERTY TESSARY_LAYER_${layer}_ROOT)
    if(NOT root)
        message(FATAL_ERROR "${target} names the layer ${layer}, which cmake/Layers.cmake does not declare")
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

get_property(_link_failure GLOBAL PROPERTY TESSARY_LINK_FAILURE)
if(_link_failure)
    message(WARNING
            "The layers' include roots need symbolic links, and this system refused one in "
            "${CMAKE_BINARY_DIR}/include-roots (${_link_failure}). On Windows, turn on Developer "
            "Mode (Settings, For developers) or configure from an administrator prompt, then "
            "configure again. Until then the libraries without their own links include from the "
            "whole repository: an upward include builds there, and only scripts/check-layers.sh "
            "finds it.")
endif()

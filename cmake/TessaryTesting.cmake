# tessary_add_test(<name> SOURCES <files...> LIBS <libs...> [QT])
# Builds one GoogleTest program and registers its cases with CTest.
# QT: the program gets a QApplication before the cases run; its main puts
# Qt on the offscreen platform, so no test needs a display, with a screen of
# 1920 by 1080 (tests/support/screens).
include(GoogleTest)

# A tree cross-built for Windows runs its tests under Wine, which sees this
# machine's files on its drive Z:: a host path compiled into a test names
# that drive, or it would be taken on whatever drive the test's working
# folder is on.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(TESSARY_TEST_HOST_DRIVE "Z:")
else()
    set(TESSARY_TEST_HOST_DRIVE "")
endif()

function(tessary_add_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(NOT TARGET GTest::gtest)
        find_package(GTest REQUIRED)
    endif()
    if(ARG_QT)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
        target_compile_definitions(${name} PRIVATE
            TESSARY_TEST_SCREEN="${TESSARY_TEST_HOST_DRIVE}${PROJECT_SOURCE_DIR}/tests/support/screens/desktop-1920x1080.json")
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# Sets out_var to the path a test program starts target by.
function(tessary_program_path out_var target)
    set(${out_var} "${TESSARY_TEST_HOST_DRIVE}$<TARGET_FILE:${target}>" PARENT_SCOPE)
endfunction()

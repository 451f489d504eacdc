# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64-posix: the variant with std::thread). CTest runs the
# programs through Wine when it is installed.
#
# The whole program links against the libraries scripts/build-windows-deps.sh
# builds: -DTESSARY_WINDOWS_DEPS=<the folder it printed>. Its programs then
# share the compiler's run-time DLLs with Qt's DLLs. Without it (the Windows
# layer alone) programs are linked statically, so Wine runs them without the
# toolchain's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSARY_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSARY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSARY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSARY_MINGW_PREFIX}-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARY_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH ${TESSARY_WINDOWS_DEPS} /usr/${TESSARY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(TESSARY_WINDOWS_DEPS)
    # Found below the root as Qt's own toolchain file does it: the search
    # paths are folders inside the root (a path equal to a root is not
    # searched as itself).
    list(PREPEND CMAKE_PREFIX_PATH ${TESSARY_WINDOWS_DEPS}/lib/cmake)
    list(PREPEND CMAKE_INCLUDE_PATH ${TESSARY_WINDOWS_DEPS}/include)
    list(PREPEND CMAKE_LIBRARY_PATH ${TESSARY_WINDOWS_DEPS}/lib)
    # Qt's build tools (moc, rcc, uic) are the ones of the Linux build.
    set(QT_HOST_PATH /usr)
    if(NOT QT_HOST_PATH_CMAKE_DIR)
        set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
    endif()
else()
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(TESSARY_WINE NAMES wine wine64)
if(TESSARY_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARY_WINE})
endif()

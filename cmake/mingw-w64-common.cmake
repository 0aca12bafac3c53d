# Shared part of the two mingw-w64 toolchain files; QUORLIN_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QUORLIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORLIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORLIN_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${QUORLIN_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORLIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every test program (and test discovery) runs under wine, in a prefix of the build tree's own so
# that no user's wine set-up is touched or needed.
#
# With the address space laid out at random, a 64-bit wine process now and then finds its heap
# where Windows keeps a page of its own (0x7ffe0000): the process does not start ("failed to map
# the shared user data", then "ShellExecuteEx failed: Internal error."), and a program that a test
# starts fails in the same way. setarch -R gives the test programs, and every process they start,
# one fixed layout, in which the heap lies far below that page.
set(QUORLIN_WINE_LAYOUT)
find_program(QUORLIN_SETARCH setarch)
if(QUORLIN_SETARCH)
  execute_process(COMMAND ${QUORLIN_SETARCH} -R true RESULT_VARIABLE setarch_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(setarch_result EQUAL 0)
    set(QUORLIN_WINE_LAYOUT ${QUORLIN_SETARCH} -R)
  endif()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    ${QUORLIN_WINE_LAYOUT} wine)

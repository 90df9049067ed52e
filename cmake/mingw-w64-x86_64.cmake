# Cross-building for 64-bit Windows on Debian with mingw-w64 (g++-mingw-w64-x86-64-posix).
# The POSIX thread model, because zalctl runs its ports on std::thread; the runtime linked
# statically, so that each .exe runs with no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(zal_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${zal_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${zal_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${zal_mingw}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries and headers come from the mingw-w64 tree only, programs from the build machine.
# Qt for Windows, where it is installed, is found through CMAKE_PREFIX_PATH, whose entries
# are searched as roots as well.
set(CMAKE_FIND_ROOT_PATH /usr/${zal_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

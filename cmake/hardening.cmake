# The hardening that Debian builds its packages with (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all on Debian 12): format-string checks, fortified
# libc calls, the strong stack protector, position-independent executables, and full
# RELRO with immediate binding, so that the relocations are read-only before main runs.
# The fortified calls need the optimiser, so a Debug build (the sanitizer preset) goes
# without them.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()
add_compile_options(-Wformat -Werror=format-security -fstack-protector-strong)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(-Wl,-z,relro -Wl,-z,now)

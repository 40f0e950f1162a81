# Cross build for the handheld: a 200 MHz ARM920T (ARMv4T) without a
# floating-point unit, with Debian's armel port (soft-float ABI) as the
# nearest system to link against. The libraries come from the sysroot that
# tools/handheld/sysroot.sh unpacks, by default into the build directory.
#
#   cmake -S . -B build-handheld -DCMAKE_TOOLCHAIN_FILE=tools/handheld/toolchain.cmake
#
# tools/handheld/build.sh does all of it in one command.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

if(NOT ORBRAIL_HANDHELD_SYSROOT)
  set(ORBRAIL_HANDHELD_SYSROOT "${CMAKE_BINARY_DIR}/sysroot")
endif()
set(ORBRAIL_HANDHELD_SYSROOT "${ORBRAIL_HANDHELD_SYSROOT}" CACHE PATH "The unpacked armel libraries the handheld build links against")
# Compiler checks run in projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORBRAIL_HANDHELD_SYSROOT)

# -Wno-psabi: GCC notes that the ARM calling convention for some C++ types
# changed in GCC 7.1; everything here is built by one compiler.
set(_orbrail_cpu "-march=armv4t -mtune=arm920t -mfloat-abi=soft -Wno-psabi")
# The sysroot's headers come after the cross compiler's own C library; SDL's
# headers are included as <SDL/...>, so its include root is searched too.
set(_orbrail_includes "-idirafter ${ORBRAIL_HANDHELD_SYSROOT}/usr/include/arm-linux-gnueabi -idirafter ${ORBRAIL_HANDHELD_SYSROOT}/usr/include")
set(CMAKE_C_FLAGS_INIT "${_orbrail_cpu} ${_orbrail_includes}")
set(CMAKE_CXX_FLAGS_INIT "${_orbrail_cpu} ${_orbrail_includes}")
# Debian's libraries land in both lib directories; their own dependencies are
# found through these when linking (PulseAudio's private library, which SDL
# needs, through its run path, which names a directory of the target system).
set(_orbrail_link "-Wl,-rpath-link,${ORBRAIL_HANDHELD_SYSROOT}/usr/lib/arm-linux-gnueabi -Wl,-rpath-link,${ORBRAIL_HANDHELD_SYSROOT}/lib/arm-linux-gnueabi -Wl,-rpath-link,${ORBRAIL_HANDHELD_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_orbrail_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_orbrail_link}")

# pkg-config reads the sysroot's .pc files only and prefixes their paths.
set(ENV{PKG_CONFIG_LIBDIR} "${ORBRAIL_HANDHELD_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${ORBRAIL_HANDHELD_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ORBRAIL_HANDHELD_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH "${ORBRAIL_HANDHELD_SYSROOT}" /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)


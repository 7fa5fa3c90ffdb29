# Cross build for 64-bit ARM Linux (the phones' architecture) with Debian's cross compiler.
# The target's libraries come from a sysroot of Debian arm64 packages that
# scripts/cross-arm64.sh unpacks; nothing of the target is installed into the host system.
#   cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
# Tests run through user-mode emulation (CMAKE_CROSSCOMPILING_EMULATOR), so ctest works as usual.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT ARENA_ARM64_SYSROOT)
  if(DEFINED ENV{ARENA_ARM64_SYSROOT})
    set(ARENA_ARM64_SYSROOT "$ENV{ARENA_ARM64_SYSROOT}")
  else()
    get_filename_component(ARENA_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot" ABSOLUTE)
  endif()
endif()
if(NOT EXISTS "${ARENA_ARM64_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "No arm64 sysroot at ${ARENA_ARM64_SYSROOT}: run scripts/cross-arm64.sh (it unpacks one)")
endif()
# Kept in the cache and the environment so that try_compile projects see the same sysroot.
set(ARENA_ARM64_SYSROOT "${ARENA_ARM64_SYSROOT}" CACHE PATH "Sysroot of the arm64 libraries")
set(ENV{ARENA_ARM64_SYSROOT} "${ARENA_ARM64_SYSROOT}")

set(CMAKE_SYSROOT "${ARENA_ARM64_SYSROOT}")
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# No fused multiply-adds unless the code asks for them: x86-64 has none in its base instruction
# set, while on ARM64 GCC fuses wherever its optimiser sees fit, so the same source would round
# differently from one build (optimisation level, sanitizer) to the next.
string(APPEND CMAKE_C_FLAGS_INIT " -ffp-contract=off")
string(APPEND CMAKE_CXX_FLAGS_INIT " -ffp-contract=off")

# Programs come from the host; headers, libraries and packages only from the sysroot.
set(CMAKE_FIND_ROOT_PATH "${ARENA_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${ARENA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ARENA_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ARENA_ARM64_SYSROOT}")

# Libraries that the sysroot's libraries need in turn are found at link time here.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${ARENA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -Wl,-rpath-link,${ARENA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")

find_program(ARENA_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(ARENA_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ARENA_QEMU_AARCH64};-L;${ARENA_ARM64_SYSROOT}")
endif()

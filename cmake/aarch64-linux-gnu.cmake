# Cross build for 64-bit ARM Linux (scripts/arm64.sh): Debian's aarch64 cross
# compiler and the arm64 multiarch libraries, with the programs the build runs
# (asset generators, test discovery) started under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Only arm64 libraries and their pkg-config files, never the build machine's.
# DEEPER_ARM64_PKG_CONFIG_DIR names a folder searched first: scripts/arm64.sh
# puts there the Bullet it builds without fused multiply-adds.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
if(DEFINED ENV{DEEPER_ARM64_PKG_CONFIG_DIR})
  set(ENV{PKG_CONFIG_LIBDIR} "$ENV{DEEPER_ARM64_PKG_CONFIG_DIR}:$ENV{PKG_CONFIG_LIBDIR}")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /lib/x86_64-linux-gnu)

find_program(DEEPER_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DEEPER_QEMU_AARCH64})

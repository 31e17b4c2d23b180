# SPDX-License-Identifier: MIT
# A cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu;
# the build-time programs are built for the build machine in host-tools/
# (cmake/ZomoHostTools.cmake), and ctest runs the target's programs under
# qemu-aarch64 (Debian's qemu-user):
#
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Libraries for the target (SDL2 for the window and the sound) are looked
# for under ZOMO_TARGET_ROOT (a folder holding the target's usr/), else in
# Debian's own cross folder /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${ZOMO_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian keeps the target's own headers of a library (SDL2's configuration)
# in the multiarch folder, which the cross compiler does not search itself.
foreach(root ${ZOMO_TARGET_ROOT} "")
  string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${root}/usr/include/aarch64-linux-gnu")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

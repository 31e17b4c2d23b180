# SPDX-License-Identifier: MIT
# What each part of the build needs, found once.  A part that is ON and
# misses what it needs stops the configure with the Debian package to
# install, never a part left out in silence.
#
#   ZOMO_WINDOW   SDL2 2.24 or later (libsdl2-dev), the rasteriser's GNU
#                 Unifont (unifont), the icons' zlib (zlib1g-dev)
#   ZOMO_SOUND    SDL2 2.24 or later (libsdl2-dev)
#   ZOMO_SPEECH   threads only: speech-dispatcher is spoken to on its socket
#   ZOMO_BENCHMARKS  Google Benchmark (libbenchmark-dev)
#   ZOMO_TESTS    GoogleTest (libgtest-dev, libgmock-dev; without it the
#                 tests are off, and the configure says so), GNU Unifont and
#                 zlib for the pictures the tests compare
#
# Sets for the CMake files below it:
#   ZOMO_NATIVE_TESTS  the GoogleTest suite is built (ZOMO_TESTS natively)
#   ZOMO_RASTER        the rasteriser is built (platform/raster/): for a
#                      part that needs it, and wherever GNU Unifont is
#                      installed
#   ZOMO_PICTURES      zomo-pictures and its PNG files are built here
#   ZOMO_UNIFONT_HEX   GNU Unifont's Japanese glyphs

# Stops the configure: PART is ON and WHAT (Debian's PACKAGE) is missing,
# or what there is (the optional fourth argument) will not do.
function(zomo_missing part what package)
  set(found "which was not found")
  if(ARGC GREATER 3)
    set(found "${ARGV3}")
  endif()
  set(install "Install Debian's ${package} (apt-get install ${package})")
  if(CMAKE_CROSSCOMPILING AND NOT package STREQUAL "unifont")
    set(install "Install Debian's ${package} for the target machine (${CMAKE_SYSTEM_PROCESSOR})")
  endif()
  if(part MATCHES "^ZOMO_")
    message(FATAL_ERROR "${part} is ON and needs ${what}, ${found}.\n"
      "${install}, or configure with -D${part}=OFF.")
  endif()
  message(FATAL_ERROR "${part} needs ${what}, ${found}.\n${install}.")
endfunction()

# The build-machine half of a cross build and the web build have no
# native front ends.
if(ZOMO_HOST_TOOLS_ONLY)
  foreach(part ZOMO_TESTS ZOMO_WINDOW ZOMO_SOUND ZOMO_SPEECH ZOMO_BENCHMARKS ZOMO_FUZZ)
    set(${part} OFF)
  endforeach()
endif()
if(EMSCRIPTEN)
  foreach(part ZOMO_WINDOW ZOMO_SOUND ZOMO_SPEECH ZOMO_BENCHMARKS ZOMO_FUZZ)
    if(${part})
      message(FATAL_ERROR "${part} is a part of the native build; the web page has its own window, sound and words")
    endif()
  endforeach()
endif()

set(ZOMO_NATIVE_TESTS OFF)
if(ZOMO_TESTS AND NOT EMSCRIPTEN)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    set(ZOMO_NATIVE_TESTS ON)
    include(GoogleTest)
  else()
    message(STATUS "GoogleTest not found (Debian's libgtest-dev and libgmock-dev): the tests are off")
  endif()
endif()

# SDL_ResetHint, which the window calls, came with SDL 2.24.
if(ZOMO_WINDOW OR ZOMO_SOUND)
  find_package(SDL2 CONFIG QUIET)
  foreach(part ZOMO_WINDOW ZOMO_SOUND)
    if(${part} AND NOT SDL2_FOUND)
      zomo_missing(${part} "SDL2 2.24 or later" libsdl2-dev)
    elseif(${part} AND SDL2_VERSION VERSION_LESS 2.24)
      zomo_missing(${part} "SDL2 2.24 or later" libsdl2-dev "and SDL2 ${SDL2_VERSION} was found")
    endif()
  endforeach()
endif()
if(ZOMO_SPEECH)
  find_package(Threads REQUIRED)
endif()
if(ZOMO_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    zomo_missing(ZOMO_BENCHMARKS "Google Benchmark" libbenchmark-dev)
  endif()
endif()

# zomo-pictures draws the window's icons (for a cross build the build
# machine's draws them) and the pictures the tests compare.
option(ZOMO_HOST_PICTURES "The build-machine half builds zomo-pictures" OFF)
mark_as_advanced(ZOMO_HOST_PICTURES)
set(ZOMO_PICTURES OFF)
set(pictures_for "")
if(ZOMO_NATIVE_TESTS)
  set(pictures_for ZOMO_TESTS)
elseif(ZOMO_WINDOW AND NOT CMAKE_CROSSCOMPILING)
  set(pictures_for ZOMO_WINDOW)
elseif(ZOMO_HOST_TOOLS_ONLY AND ZOMO_HOST_PICTURES)
  set(pictures_for ZOMO_HOST_PICTURES)
endif()
if(pictures_for)
  set(ZOMO_PICTURES ON)
  find_package(ZLIB QUIET)
  if(NOT ZLIB_FOUND)
    zomo_missing(${pictures_for} "zlib for the pictures of the game" zlib1g-dev)
  endif()
endif()

# The rasteriser's glyphs are GNU Unifont's, read on the build machine.
set(ZOMO_UNIFONT_HEX /usr/share/unifont/unifont_jp.hex CACHE FILEPATH
  "GNU Unifont's Japanese glyphs (Debian's unifont package)")
set(ZOMO_RASTER OFF)
set(raster_for "")
if(pictures_for)
  set(raster_for ${pictures_for})
elseif(ZOMO_WINDOW)
  set(raster_for ZOMO_WINDOW)
elseif(EMSCRIPTEN)
  set(raster_for "The web page")
endif()
if(raster_for AND NOT EXISTS ${ZOMO_UNIFONT_HEX})
  zomo_missing("${raster_for}" "GNU Unifont's Japanese glyphs, ${ZOMO_UNIFONT_HEX}" unifont)
endif()
# Built when a part needs it, and wherever the glyphs are at hand (with the
# native check of the web page's C++, platform/web/).
if(raster_for OR (EXISTS ${ZOMO_UNIFONT_HEX} AND NOT ZOMO_HOST_TOOLS_ONLY))
  set(ZOMO_RASTER ON)
endif()

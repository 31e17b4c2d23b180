# SPDX-License-Identifier: MIT
# The programs the build runs on the build machine: the glyph table's
# generator, zomo-pictures (the window's icons, the README's pictures
# check), and zomo-solve and zomo-beeper-samples, which the web page's
# browser test runs.  A native build runs its own.  A cross build (a
# CMAKE_TOOLCHAIN_FILE for another machine, emscripten) builds them for the
# build machine first, in host-tools/ of its build folder: a native build of
# this tree with nothing else in it, configured here and built before
# anything that runs them.  ZOMO_HOST_TOOLS_DIR names a native build of this
# tree made before, whose programs are used as they are instead.
#
# For each tool NAME, a custom command or test runs ${ZOMO_HOST_NAME} and a
# custom command depends on ${ZOMO_HOST_NAME_DEPENDS}.
set(ZOMO_HOST_TOOL_NAMES zomo_gen_font_table zomo-pictures zomo-solve zomo-beeper-samples)

set(ZOMO_HOST_TOOLS_DIR "" CACHE PATH
  "A native build of this tree whose build-time programs a cross build runs (empty: built in host-tools/)")
set(ZOMO_HOST_CXX "" CACHE STRING "The build machine's C++ compiler for host-tools/ (empty: CMake's choice)")

if(NOT CMAKE_CROSSCOMPILING)
  foreach(name ${ZOMO_HOST_TOOL_NAMES})
    set(ZOMO_HOST_${name} $<TARGET_FILE:${name}>)
    set(ZOMO_HOST_${name}_DEPENDS ${name})
  endforeach()
elseif(ZOMO_HOST_TOOLS_DIR)
  if(NOT EXISTS ${ZOMO_HOST_TOOLS_DIR}/zomo-host-tools.cmake)
    message(FATAL_ERROR "ZOMO_HOST_TOOLS_DIR=${ZOMO_HOST_TOOLS_DIR} is not a native build of this tree "
      "(no zomo-host-tools.cmake there)")
  endif()
  include(${ZOMO_HOST_TOOLS_DIR}/zomo-host-tools.cmake)
  foreach(name ${ZOMO_HOST_TOOL_NAMES})
    set(ZOMO_HOST_${name}_DEPENDS ${ZOMO_HOST_${name}})
  endforeach()
else()
  set(host ${PROJECT_BINARY_DIR}/host-tools)
  # The icons, and the pictures the tests compare, are drawn there too.
  set(pictures OFF)
  if(ZOMO_WINDOW OR ZOMO_NATIVE_TESTS)
    set(pictures ON)
  endif()
  set(compiler "")
  if(ZOMO_HOST_CXX)
    set(compiler -DCMAKE_CXX_COMPILER=${ZOMO_HOST_CXX})
  endif()
  # The target's compiler and toolchain stay out of the host's build.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CXX --unset=CXXFLAGS --unset=LDFLAGS
      ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${host} -G ${CMAKE_GENERATOR}
      -DZOMO_HOST_TOOLS_ONLY=ON -DZOMO_HOST_PICTURES=${pictures} -DCMAKE_BUILD_TYPE=Release
      -DZOMO_WERROR=${ZOMO_WERROR} -DZOMO_UNIFONT_HEX=${ZOMO_UNIFONT_HEX} ${compiler}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The build machine's tools in ${host} did not configure:\n${output}")
  endif()
  include(${host}/zomo-host-tools.cmake)
  set(byproducts "")
  foreach(name ${ZOMO_HOST_TOOL_NAMES})
    if(DEFINED ZOMO_HOST_${name})
      list(APPEND byproducts ${ZOMO_HOST_${name}})
    endif()
    set(ZOMO_HOST_${name}_DEPENDS zomo_host_tools ${ZOMO_HOST_${name}})
  endforeach()
  # Made by this build's own make, so that its jobs share one limit (-j).
  if(CMAKE_GENERATOR MATCHES "Make")
    set(build $(MAKE) -C ${host})
  else()
    set(build ${CMAKE_COMMAND} --build ${host})
  endif()
  add_custom_target(zomo_host_tools
    COMMAND ${build}
    BYPRODUCTS ${byproducts}
    COMMENT "The build machine's tools, in ${host}")
  message(STATUS "The build machine's tools: ${host}")
endif()

# This build's tools, for a cross build that takes them from here
# (ZOMO_HOST_TOOLS_DIR, or host-tools/): called once every target is made.
function(zomo_write_host_tools)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(content "# Written by CMake: the tools of this build that a cross build runs.\n")
  foreach(name ${ZOMO_HOST_TOOL_NAMES})
    if(TARGET ${name})
      string(APPEND content "set(ZOMO_HOST_${name} \"$<TARGET_FILE:${name}>\")\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/zomo-host-tools.cmake CONTENT "${content}")
endfunction()

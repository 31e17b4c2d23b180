# SPDX-License-Identifier: MIT
# The test suite's programs and tests, each kind made one way.  Every test
# has a time limit and one of two labels: `fast`, or `slow` for a test that
# runs a program in a real terminal, beside a real server, under an X server
# or in a browser, or plays for long; `ctest -LE slow` runs the everyday
# rest alone, in seconds.

# The Python that runs the tests' scripts: Debian's, which has what they
# import.
set(ZOMO_PYTHON /usr/bin/python3 CACHE FILEPATH "Debian's Python, for the tests' scripts")

# The time limit and label of a test: zomo_test_limits(TIMEOUT LABEL SLOW
# [SECONDS]), SLOW true or false, SECONDS the limit when given.
function(zomo_test_limits timeout_var label_var slow)
  if(slow)
    set(timeout 120)
    set(label slow)
  else()
    set(timeout 60)
    set(label fast)
  endif()
  if(ARGC GREATER 3 AND ARGV3)
    set(timeout ${ARGV3})
  endif()
  set(${timeout_var} ${timeout} PARENT_SCOPE)
  set(${label_var} ${label} PARENT_SCOPE)
endfunction()

# A program of the tests or the benchmarks, never installed.  -Wshadow and
# -Wsign-conversion hold the game's programs; tests and benchmarks compare
# and index with plain ints freely.
function(zomo_test_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -Wno-shadow -Wno-sign-conversion)
endfunction()

# zomo_test(NAME SOURCE... [GAME LIBRARY...] [LINK LIBRARY...] [SLOW]):
# a GoogleTest program and its cases.  GAME: a program of the game with
# these front ends and libraries (zomo_link_program); LINK: other libraries.
function(zomo_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SLOW" "" "GAME;LINK")
  zomo_test_program(${name} ${arg_UNPARSED_ARGUMENTS})
  if(arg_GAME)
    zomo_link_program(${name} ${arg_GAME})
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest_main)
  zomo_test_limits(timeout label "${arg_SLOW}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout} LABELS ${label})
endfunction()

# zomo_command_test(NAME [SLOW] [TIMEOUT SECONDS] COMMAND ARG...
# [PROPERTIES NAME VALUE...]): a test that runs a command (a script, a
# tool) and passes when it ends with exit code 0.
function(zomo_command_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SLOW" "TIMEOUT" "COMMAND;PROPERTIES")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  zomo_test_limits(timeout label "${arg_SLOW}" "${arg_TIMEOUT}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS ${label} ${arg_PROPERTIES})
endfunction()

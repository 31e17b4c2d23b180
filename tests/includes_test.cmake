# SPDX-License-Identifier: MIT
# The include check (includes.cmake) run on a small tree that breaks its
# rules (include_rules/): it fails, naming each breach and nothing else.
execute_process(COMMAND ${CMAKE_COMMAND} -DZOMO_SOURCE_DIR=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks its rules:\n${output}")
endif()
set(expected
  "app/breach.cpp (game): #include \"platform/pc98/machine.h\""
  "app/breach.cpp (game): #include <unistd.h>"
  "newfolder/breach.cpp: no rule for its folder"
  "platform/pc98/breach.h (model): #include \"platform/services.h\""
  "platform/pc98/breach.h (model): #include <SDL.h>"
  "platform/raster/breach.cpp (raster): #include <SDL.h>"
  "platform/terminal/breach.cpp (terminal): #include \"app/game_state.h\""
  "platform/web/breach.cpp (web): #include \"puzzle/board.h\"")
string(REGEX MATCHALL "[^\n]*(: #include|: no rule)[^\n]*" found "${output}")
string(STRIP "${found}" found)
list(TRANSFORM found STRIP)
list(SORT found)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n" found "${found}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "the check named\n${found}\nand not\n${expected}")
endif()
message(STATUS "the check names every breach of the rules, and nothing else")

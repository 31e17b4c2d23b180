# SPDX-License-Identifier: MIT
# The game's folders stand in layers: each includes only the folders below
# it, so none includes another in a circle.
#
#   app       on puzzle, screen, input and feedback
#   puzzle    on screen and feedback
#   screen    on feedback
#   input     on feedback
#   feedback
#
# Under them all stand the platform header and the shared records, which
# include nothing of the game but each other: the game-wide record and its
# types (app/game_state.h, app/game_types.h) and the box, its kinds of piece
# and its courses (puzzle/board.h).  The one call upward is the win's end of
# the program: puzzle/win.cpp includes app/game_flow.h for shutDown.
set(shared "platform/platform.h" "app/game_state.h" "app/game_types.h" "puzzle/board.h")
set(below_app puzzle screen input feedback)
set(below_puzzle screen feedback)
set(below_screen feedback)
set(below_input feedback)
set(below_feedback "")
set(upward "puzzle/win.cpp:app/game_flow.h")

set(faults "")
foreach(folder app puzzle screen input feedback)
  file(GLOB_RECURSE sources RELATIVE ${ZOMO_SOURCE_DIR} ${ZOMO_SOURCE_DIR}/${folder}/*)
  foreach(source ${sources})
    file(STRINGS ${ZOMO_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    list(FIND shared "${source}" shared_at)
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
      string(REGEX REPLACE "/.*$" "" to "${name}")
      list(FIND shared "${name}" name_shared)
      list(FIND below_${folder} "${to}" lower)
      list(FIND upward "${source}:${name}" allowed_upward)
      if(NOT shared_at EQUAL -1)
        # A shared record includes nothing of the game but the others.
        set(ok FALSE)
        if(NOT name_shared EQUAL -1)
          set(ok TRUE)
        endif()
      elseif(NOT name_shared EQUAL -1 OR to STREQUAL folder OR NOT lower EQUAL -1 OR NOT allowed_upward EQUAL -1)
        set(ok TRUE)
      else()
        set(ok FALSE)
      endif()
      if(NOT ok)
        list(APPEND faults "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "includes across the game's layers:\n${faults}")
endif()
message(STATUS "the game's folders include only the layers below them")

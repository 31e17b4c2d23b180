# SPDX-License-Identifier: MIT
# Which folder may include what, so that the seams run one way: the game
# calls the platform, the platform drives the model, a front end is handed
# the model.  Every C++ file of the tree (ZOMO_SOURCE_DIR, build folders
# left out) is held to the rule of its folder; a file that no rule covers is
# a fault too, so a new folder needs a rule here.
#
# A rule has the files it covers (a regular expression on the path from the
# root; the first rule that matches is the file's), the quoted includes it
# allows (regular expressions on the included file's path from the root,
# found beside the including file first, as the compiler finds it), and
# which headers in angle brackets it may include: STD, only the C++ standard
# library's (no folder, no extension), or HOST, the host's too.
#
#   tests        tests, benchmarks, fuzz targets, tools: anything
#   game         app/ puzzle/ screen/ input/ feedback/: the platform header and
#                the game's own folders (their layers: game/game_layers.cmake)
#   header       platform.h and its Shift-JIS literals: each other and the
#                model's CP932 table
#   model        platform/pc98/: the platform header and itself, host-free
#   services     the services, the pointer's rule and the words asked for:
#                the platform's own headers and the model, host-free, and the
#                words a voice is given (platform/speech/words.h)
#   play_on      platform/play_on.h: those, and the back ends a program links
#   host_helper  platform/no_bus_autolaunch.h: the host's headers alone
#   headless     the tests' front end: the platform's headers and the model,
#                host-free
#   terminal, window, web
#                the front ends: the platform's own headers, the model, their
#                own folder; the rasteriser where they draw pixels; the
#                speech back end's count reading for the page's voice; the
#                guide and the build's version
#   sound, speech, silent, raster
#                the back ends and the rasteriser: the model and themselves
#   guide        the guide: itself and zomo-solve's names of the cell keys,
#                host-free
#   solver       zomo-solve: itself, the game's box and slide rules, the guide
#                and the build's version
set(rules tests game header model services play_on host_helper headless terminal window web
  sound speech silent raster guide solver)
set(own_headers "^platform/[^/]+\\.h$")
set(model "^platform/pc98/")

set(tests_files "^(tests|fuzz|tools)/" "/(tests|bench)/")
set(tests_allows ".")
set(tests_angle HOST)

set(game_files "^(app|puzzle|screen|input|feedback)/")
set(game_allows "^platform/platform\\.h$" "^(app|puzzle|screen|input|feedback)/")
set(game_angle STD)

set(header_files "^platform/(platform|sjis_literal)\\.h$")
set(header_allows "^platform/(platform|sjis_literal)\\.h$" "^platform/pc98/jis_table\\.inc$")
set(header_angle STD)

set(model_files "^platform/pc98/")
set(model_allows "^platform/(platform|sjis_literal)\\.h$" ${model})
set(model_angle STD)

set(services_files "^platform/(services|pointer|readout)\\.(h|cpp)$")
set(services_allows ${own_headers} ${model} "^platform/speech/words\\.h$")
set(services_angle STD)

set(play_on_files "^platform/play_on\\.h$")
set(play_on_allows ${own_headers} ${model} "^platform/(sound|speech|silent)/")
set(play_on_angle STD)

set(host_helper_files "^platform/no_bus_autolaunch\\.h$")
set(host_helper_allows)
set(host_helper_angle HOST)

set(headless_files "^platform/headless/")
set(headless_allows ${own_headers} ${model} "^platform/headless/")
set(headless_angle STD)

set(terminal_files "^platform/terminal/")
set(guide_header "^platform/guide/guide\\.h$")
set(version_header "^zomo/version\\.h$")
set(terminal_allows ${own_headers} ${model} "^platform/terminal/" ${guide_header} ${version_header})
set(terminal_angle HOST)

set(window_files "^platform/window/")
set(window_allows ${own_headers} ${model} "^platform/window/" "^platform/raster/" ${guide_header} ${version_header})
set(window_angle HOST)

set(web_files "^platform/web/")
set(web_allows ${own_headers} ${model} "^platform/web/" "^platform/raster/"
  "^platform/speech/(count_reading|gathered|words)\\.h$" ${guide_header} ${version_header})
set(web_angle HOST)

set(sound_files "^platform/sound/")
set(sound_allows ${model} "^platform/sound/")
set(sound_angle HOST)

set(speech_files "^platform/speech/")
set(speech_allows ${model} "^platform/speech/")
set(speech_angle HOST)

set(silent_files "^platform/silent/")
set(silent_allows ${model})
set(silent_angle STD)

set(raster_files "^platform/raster/")
set(raster_allows ${model} "^platform/raster/")
set(raster_angle STD)

set(guide_files "^platform/guide/")
set(guide_allows "^platform/guide/" "^solver/key_names\\.h$")
set(guide_angle STD)

set(solver_files "^solver/")
set(solver_allows "^solver/" "^puzzle/(board|slide_rules)\\.h$" ${guide_header} ${version_header})
set(solver_angle STD)

# The rule a file stands under, or "" for none.
function(rule_of path out)
  foreach(rule ${rules})
    foreach(pattern ${${rule}_files})
      if(path MATCHES "${pattern}")
        set(${out} ${rule} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ZOMO_SOURCE_DIR}
  ${ZOMO_SOURCE_DIR}/*.cpp ${ZOMO_SOURCE_DIR}/*.h ${ZOMO_SOURCE_DIR}/*.inc)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git)/")
set(faults "")
foreach(source ${sources})
  rule_of("${source}" rule)
  if(rule STREQUAL "")
    list(APPEND faults "${source}: no rule for its folder")
    continue()
  endif()
  if(rule STREQUAL "tests")
    continue()
  endif()
  get_filename_component(folder ${source} DIRECTORY)
  file(STRINGS ${ZOMO_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    set(ok FALSE)
    if(line MATCHES "<([^>]+)>")
      # Standard headers have no extension and no folder.
      if(${rule}_angle STREQUAL "HOST" OR NOT CMAKE_MATCH_1 MATCHES "[./]")
        set(ok TRUE)
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(name ${CMAKE_MATCH_1})
      if(EXISTS ${ZOMO_SOURCE_DIR}/${folder}/${name})
        file(RELATIVE_PATH name ${ZOMO_SOURCE_DIR} ${ZOMO_SOURCE_DIR}/${folder}/${name})
      endif()
      foreach(allowed ${${rule}_allows})
        if(name MATCHES "${allowed}")
          set(ok TRUE)
        endif()
      endforeach()
    endif()
    if(NOT ok)
      list(APPEND faults "${source} (${rule}): ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "includes that break their folder's rule:\n${faults}")
endif()
message(STATUS "every folder includes only what its rule allows")

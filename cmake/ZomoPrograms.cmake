# SPDX-License-Identifier: MIT
# The game's programs, each made the same way.

# A program of the game: the game (with its services and the model under it)
# and the front end and host libraries given.
function(zomo_link_program target)
  target_link_libraries(${target} PRIVATE ${ARGN} zomo_game)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# zomo_add_program(NAME MAIN FRONTEND): a program a player runs, from its
# front end's main() and library, with the sound and speech back ends this
# build has (ZOMO_SOUND, ZOMO_SPEECH; else the silent stand-ins), in the
# build folder's top (build/NAME), installed into CMAKE_INSTALL_BINDIR.
function(zomo_add_program name main frontend)
  add_executable(${name} ${main})
  zomo_link_program(${name} ${frontend} zomo_silent zomo_version)
  if(ZOMO_SOUND)
    target_link_libraries(${name} PRIVATE zomo_sound)
    target_compile_definitions(${name} PRIVATE ZOMO_SDL_SOUND=1)
  endif()
  if(ZOMO_SPEECH)
    target_link_libraries(${name} PRIVATE zomo_speech)
    target_compile_definitions(${name} PRIVATE ZOMO_SPEECHD=1)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The sources of these static libraries and of every static library they
# link, as absolute paths, for a build of the same code with other flags
# (the web page's core under Node.js): a new source file or library is named
# in its own folder's CMake file alone.  The libraries' links must be made
# before this is called.
function(zomo_sources_of out)
  set(all "")
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    if(NOT TARGET ${target} OR target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(directory ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${directory}/${source})
      endif()
      list(APPEND all ${source})
    endforeach()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

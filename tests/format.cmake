# SPDX-License-Identifier: MIT
# Every C++ file of the tree (ZOMO_SOURCE_DIR; build folders left out) is
# laid out as .clang-format says: CLANG_FORMAT run with --dry-run --Werror
# names each file that differs.  A table laid out by hand stands between
# "// clang-format off" and "// clang-format on".  To lay a file out:
# clang-format -i FILE.
file(GLOB_RECURSE candidates RELATIVE ${ZOMO_SOURCE_DIR}
  ${ZOMO_SOURCE_DIR}/*.cpp ${ZOMO_SOURCE_DIR}/*.h)
set(files "")
foreach(file IN LISTS candidates)
  if(NOT file MATCHES "^(build[^/]*|dist|\\.git|debian/zomoraki|obj-[^/]*)/")
    list(APPEND files ${file})
  endif()
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
  WORKING_DIRECTORY ${ZOMO_SOURCE_DIR} RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" faults "${report}")
  list(TRANSFORM faults REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "")
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " lines)
  message(FATAL_ERROR "not laid out as .clang-format says (clang-format -i FILE):\n  ${lines}")
endif()
list(LENGTH files count)
message(STATUS "${count} C++ files laid out as .clang-format says")

# SPDX-License-Identifier: MIT
# Every source file of the tree (ZOMO_SOURCE_DIR; build folders, the fuzz
# corpus and generated tables left out) names its licence in one of its first
# three lines, so that a file copied out of the project still says it may be
# passed on.  A script's first line may be its #! line, a page's its doctype.
file(GLOB_RECURSE candidates RELATIVE ${ZOMO_SOURCE_DIR}
  ${ZOMO_SOURCE_DIR}/*.cpp ${ZOMO_SOURCE_DIR}/*.h ${ZOMO_SOURCE_DIR}/*.js
  ${ZOMO_SOURCE_DIR}/*.css ${ZOMO_SOURCE_DIR}/*.html ${ZOMO_SOURCE_DIR}/*.sh
  ${ZOMO_SOURCE_DIR}/*.py ${ZOMO_SOURCE_DIR}/*.cmake ${ZOMO_SOURCE_DIR}/CMakeLists.txt)
set(missing "")
set(checked 0)
foreach(file IN LISTS candidates)
  if(file MATCHES "^(build[^/]*|dist|\\.git|debian/zomoraki|debian/\\.debhelper|obj-[^/]*)/|^fuzz/corpus/")
    continue()
  endif()
  file(STRINGS ${ZOMO_SOURCE_DIR}/${file} head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing ${file})
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(missing)
  list(JOIN missing "\n  " lines)
  message(FATAL_ERROR "no SPDX-License-Identifier line in the first three lines of:\n  ${lines}")
endif()
message(STATUS "${checked} source files name their licence")

# SPDX-License-Identifier: MIT
# The layers' diagram in doc/hacking.md is the include graph as it is:
# tools/include-graph.sh draws it from the tree's includes, and the guide
# must hold that drawing whole.  After a change of includes: run the script
# and put its output in the guide.
execute_process(COMMAND bash ${ZOMO_SOURCE_DIR}/tools/include-graph.sh
  WORKING_DIRECTORY ${ZOMO_SOURCE_DIR} OUTPUT_VARIABLE drawing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tools/include-graph.sh failed (${result})")
endif()
file(READ ${ZOMO_SOURCE_DIR}/doc/hacking.md guide)
string(STRIP "${drawing}" drawing)
string(FIND "${guide}" "${drawing}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "doc/hacking.md's diagram of the layers is not the include graph; "
    "bash tools/include-graph.sh draws it as it is now:\n${drawing}")
endif()

# SPDX-License-Identifier: MIT
# Writes the page's guide in one language as JSON (zomo-guide json page
# LANGUAGE 0): cmake -DTOOL=zomo-guide -DLANGUAGE=en|ja -DOUT=file -P this.
execute_process(COMMAND ${TOOL} json page ${LANGUAGE} 0 OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "${TOOL} json page ${LANGUAGE} 0 failed: ${status}")
endif()
file(RENAME ${OUT}.new ${OUT})

# SPDX-License-Identifier: MIT
# The version that project() states is the one the Debian changelog's
# newest entry and NEWS.md's newest heading name.
#
#   cmake -DZOMO_VERSION=1.0.0 -DZOMO_SOURCE_DIR=... -P release_versions.cmake
file(STRINGS ${ZOMO_SOURCE_DIR}/debian/changelog changelog LIMIT_COUNT 1)
if(NOT changelog MATCHES "^zomoraki \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with \"zomoraki (VERSION) \": ${changelog}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL ZOMO_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is version ${CMAKE_MATCH_1}, project() says ${ZOMO_VERSION}")
endif()
file(STRINGS ${ZOMO_SOURCE_DIR}/NEWS.md headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ${ZOMO_VERSION} \\(")
  message(FATAL_ERROR "NEWS.md's newest heading is \"${newest}\", project() says ${ZOMO_VERSION}")
endif()

# SPDX-License-Identifier: MIT
# The release as the installed files tell it: project()'s version, and the
# date and notes NEWS.md gives that version, written into the manual pages'
# .TH lines and the AppStream metainfo's <releases>; the manual pages and
# the documents installed.  Included at the end of the top-level
# CMakeLists.txt, after GNUInstallDirs.

# NEWS.md: a "## VERSION (YYYY-MM-DD)" heading for each version, newest
# first, then paragraphs and "- " items (an item's further lines indented).
file(READ ${PROJECT_SOURCE_DIR}/NEWS.md zomo_news)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md)
set(ZOMO_RELEASES "")
set(ZOMO_RELEASE_DATE "")
string(FIND "${zomo_news}" "\n## " at)
while(at GREATER_EQUAL 0)
  math(EXPR at "${at} + 4")
  string(SUBSTRING "${zomo_news}" ${at} -1 zomo_news)
  string(FIND "${zomo_news}" "\n## " at)
  string(SUBSTRING "${zomo_news}" 0 ${at} section)
  if(NOT section MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)\n")
    string(REGEX MATCH "^[^\n]*" heading "${section}")
    message(FATAL_ERROR "NEWS.md: the heading \"## ${heading}\" is not \"## VERSION (YYYY-MM-DD)\"")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(date ${CMAKE_MATCH_2})
  if(version VERSION_EQUAL PROJECT_VERSION)
    set(ZOMO_RELEASE_DATE ${date})
  endif()
  # The text as AppStream's markup: <p> for a paragraph, <ul><li> for the
  # items; backquotes dropped, the XML signs escaped, semicolons kept out
  # of CMake's lists.
  string(FIND "${section}" "\n" end_of_heading)
  math(EXPR end_of_heading "${end_of_heading} + 1")
  string(SUBSTRING "${section}" ${end_of_heading} -1 body)
  string(REPLACE "`" "" body "${body}")
  string(REPLACE "&" "&amp;" body "${body}")
  string(REPLACE "<" "&lt;" body "${body}")
  string(REPLACE ">" "&gt;" body "${body}")
  string(REPLACE ";" "&#59;" body "${body}")
  string(REPLACE "\n" ";" lines "${body};")
  set(xml "")
  set(open "")  # p, li or nothing
  foreach(line IN LISTS lines)
    string(STRIP "${line}" text)
    if(line MATCHES "^- (.*)")
      if(open STREQUAL "p")
        string(APPEND xml "</p>\n        <ul>\n          <li>")
      elseif(open STREQUAL "li")
        string(APPEND xml "</li>\n          <li>")
      else()
        string(APPEND xml "        <ul>\n          <li>")
      endif()
      string(STRIP "${CMAKE_MATCH_1}" text)
      string(APPEND xml "${text}")
      set(open li)
    elseif(text STREQUAL "")
      if(open STREQUAL "p")
        string(APPEND xml "</p>\n")
      elseif(open STREQUAL "li")
        string(APPEND xml "</li>\n        </ul>\n")
      endif()
      set(open "")
    elseif(open STREQUAL "")
      string(APPEND xml "        <p>${text}")
      set(open p)
    elseif(open STREQUAL "li" AND NOT line MATCHES "^ ")
      # A paragraph straight after the items.
      string(APPEND xml "</li>\n        </ul>\n        <p>${text}")
      set(open p)
    else()
      string(APPEND xml " ${text}")
    endif()
  endforeach()
  string(APPEND ZOMO_RELEASES
    "    <release version=\"${version}\" date=\"${date}\">\n"
    "      <description>\n${xml}      </description>\n"
    "    </release>\n")
endwhile()
if(ZOMO_RELEASE_DATE STREQUAL "")
  message(FATAL_ERROR "NEWS.md has no \"## ${PROJECT_VERSION} (YYYY-MM-DD)\": say there what version ${PROJECT_VERSION} brings")
endif()
string(STRIP "${ZOMO_RELEASES}" ZOMO_RELEASES)

# The metainfo of zomo-window's desktop entry (installed with the entry, in
# platform/window/CMakeLists.txt), and a manual page for each program built.
configure_file(${PROJECT_SOURCE_DIR}/platform/window/desktop/io.github.zomoraki.Zomoraki.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/io.github.zomoraki.Zomoraki.metainfo.xml @ONLY)
foreach(program zomo zomo-window zomo-solve)
  if(TARGET ${program})
    configure_file(${PROJECT_SOURCE_DIR}/doc/${program}.6 ${PROJECT_BINARY_DIR}/man/${program}.6 @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endforeach()

# The documents in one folder: the README, the news, the licence, the
# guides of doc/ and the pictures the README shows; the README's links to
# doc/ are made links to the files beside it.
file(READ README.md readme)
string(REPLACE "](doc/" "](" readme "${readme}")
string(REPLACE "src=\"doc/" "src=\"" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/doc-installed/README.md "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(GLOB guides doc/*.md)
install(FILES ${PROJECT_BINARY_DIR}/doc-installed/README.md NEWS.md LICENSE ${guides}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/pictures DESTINATION ${CMAKE_INSTALL_DOCDIR})

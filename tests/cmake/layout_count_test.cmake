# The layout count from the layout files' names (cmake/layout_count.cmake): a table of
# folders' file names, each with the count or the problem it gives.
#   cmake -DSOURCE_DIR=<repository> -P layout_count_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/layout_count.cmake)

set(failures 0)
# Each case: a label, the file names (joined by ","), the count or "ERROR: <start of the problem>".
set(cases
  "the shipped folder|layout1.json,layout2.json,layout3.json,layout4.json,layout5.json,menu_board.json|5"
  "one layout|layout1.json|1"
  "ten layouts, counted as numbers|layout10.json,layout9.json,layout8.json,layout7.json,layout6.json,layout5.json,layout4.json,layout3.json,layout2.json,layout1.json|10"
  "names that are no layout number|layout1.json,layout0.json,layout02.json,layout2-draft.json,layout3.txt,layouts.json|1"
  "a gap|layout1.json,layout2.json,layout4.json|ERROR: layout3.json is missing: the layouts are numbered from 1 without gaps (found 1, 2, 4)"
  "no first layout|layout2.json,layout3.json|ERROR: layout1.json is missing"
  "no layout at all|menu_board.json|ERROR: there is no layout file layout1.json"
  "an empty folder||ERROR: there is no layout file layout1.json")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 names)
  list(GET parts 2 expected)
  string(REPLACE "," ";" names "${names}")
  cornered_count_layouts("${names}" count error)
  if(expected MATCHES "^ERROR: (.*)$")
    string(FIND "${error}" "${CMAKE_MATCH_1}" at)
    if(NOT at EQUAL 0)
      message(SEND_ERROR "${label}: expected the problem \"${CMAKE_MATCH_1}\", got \"${error}\" (count ${count})")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(NOT error STREQUAL "" OR NOT count EQUAL expected)
    message(SEND_ERROR "${label}: expected ${expected} layouts, got ${count} (\"${error}\")")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layout count case(s) failed")
endif()

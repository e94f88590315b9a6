# The number of board layouts, counted from their files: resources/layouts/layoutN.json,
# numbered from 1 without gaps (other files there, such as menu_board.json, are no layouts).
# The map build, the game's level-to-layout table, the tools and the scripts all take it
# from here; run as a script (cmake -P cmake/layout_count.cmake) it prints the count.

# Counts the layouts among the file names; `out_error` is "" or what is wrong with them.
function(cornered_count_layouts file_names out_count out_error)
  set(numbers)
  foreach(name IN LISTS file_names)
    if(name MATCHES "^layout([1-9][0-9]*)\\.json$")
      list(APPEND numbers ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT numbers COMPARE NATURAL)
  list(LENGTH numbers count)
  set(error "")
  if(count EQUAL 0)
    set(error "there is no layout file layout1.json")
  else()
    foreach(number RANGE 1 ${count})
      list(FIND numbers ${number} at)
      if(at EQUAL -1)
        string(REPLACE ";" ", " found "${numbers}")
        set(error "layout${number}.json is missing: the layouts are numbered from 1 without gaps (found ${found})")
        break()
      endif()
    endforeach()
  endif()
  set(${out_count} ${count} PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# Sets `out_count` to the number of layouts in `folder`; a folder without a sound numbering
# stops the configuration (or the script). Adding or removing a layout file configures the
# build again.
function(cornered_layout_count folder out_count)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB names RELATIVE ${folder} ${folder}/*.json)
  else()
    file(GLOB names CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.json)
  endif()
  cornered_count_layouts("${names}" count error)
  if(error)
    message(FATAL_ERROR "${folder}: ${error}")
  endif()
  set(${out_count} ${count} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cornered_layout_count(${CMAKE_CURRENT_LIST_DIR}/../resources/layouts count)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${count})
endif()

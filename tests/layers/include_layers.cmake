# Fails on an include that points up the layers, or from game code into a backend.
#   cmake -DSOURCE_DIR=<checkout> -P include_layers.cmake
#
cmake_minimum_required(VERSION 3.25)

# Game layers, lowest first; a folder may include its own files and those of the folders
# listed for it. menus/ sits beside match/, and art/ (the game's looks and sounds) beside
# the characters: neither knows the chase's classes.
set(ALLOWED_platform platform)
set(ALLOWED_board    platform board)
set(ALLOWED_escaper  platform board escaper)
set(ALLOWED_chaser   platform board escaper chaser)
set(ALLOWED_match    platform board escaper chaser match)
set(ALLOWED_menus    platform board menus)
set(ALLOWED_art      platform board art)
set(ALLOWED_scenes   platform board escaper chaser match menus art scenes)
set(ALLOWED_app      platform board escaper chaser match menus art scenes app)

# Inside the engine: the core (platform/ itself and its widgets) knows no backend; the
# renderer in gl/ and the sound in openal/ serve the backends and know none of them; the
# backends know the core, gl/ where they draw, openal/ where they play, and not one another.
# tools/ (a shape painter and a synthesiser, for the game's build-time art) is engine code
# the game may use as well.
set(GAME_MAY_USE_FROM_ENGINE core widgets tools)
set(ENGINE_ALLOWED_core     core widgets)
set(ENGINE_ALLOWED_widgets  core widgets)
set(ENGINE_ALLOWED_tools    core tools)
set(ENGINE_ALLOWED_stb      stb)
set(ENGINE_ALLOWED_gl       core widgets gl)
set(ENGINE_ALLOWED_openal   core openal)
set(ENGINE_ALLOWED_desktop  core widgets gl openal desktop)
set(ENGINE_ALLOWED_web      core widgets gl openal web)
set(ENGINE_ALLOWED_headless core widgets headless)
set(ENGINE_ALLOWED_curl     core curl)

set(BACKEND_HEADERS "GLFW/|GLES[0-9]*/|GL/|AL/|emscripten|curl/")

set(problems "")

function(engine_part path out)
  if(path MATCHES "^platform/([a-z_]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

foreach(folder platform board escaper chaser match menus art scenes app)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    engine_part(${source} sourcePart)
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
      set(top "")
      if(included MATCHES "^([a-z_]+)/")
        set(top ${CMAKE_MATCH_1})
      endif()
      if(top AND IS_DIRECTORY ${SOURCE_DIR}/${top})
        if(NOT top IN_LIST ALLOWED_${folder})
          string(APPEND problems "  ${source}: ${folder}/ may not include ${included}\n")
        elseif(top STREQUAL "platform" AND NOT folder STREQUAL "app")
          engine_part(${included} includedPart)
          if(folder STREQUAL "platform")
            if(NOT includedPart IN_LIST ENGINE_ALLOWED_${sourcePart})
              string(APPEND problems "  ${source}: platform/${sourcePart} may not include ${included}\n")
            endif()
          elseif(NOT includedPart IN_LIST GAME_MAY_USE_FROM_ENGINE)
            string(APPEND problems "  ${source}: game code may not include the backend file ${included}\n")
          endif()
        endif()
      elseif(included MATCHES "^(${BACKEND_HEADERS})" AND NOT folder STREQUAL "platform")
        string(APPEND problems "  ${source}: game code may not include ${included}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that break the layers:\n${problems}")
endif()

# What the whole-game script (tests/scripts/whole_game.txt) leaves in its data folder: the
# progress, the consent and every option it chose, and one match report per match played.
# cmake -DDATA_DIR=<the run's data folder> -P whole_game_check.cmake
file(READ "${DATA_DIR}/settings.json" settings)

function(expect_setting section key expected)
  string(JSON value ERROR_VARIABLE error GET "${settings}" ${section} ${key})
  if(error OR NOT value STREQUAL expected)
    message(FATAL_ERROR "settings.json: ${section}.${key} is \"${value}\" ${error}, expected \"${expected}\"")
  endif()
endfunction()

expect_setting(strings UserConsent "Yes")
expect_setting(ints navigationControlsEducation 1)
expect_setting(ints maxUnlockedLevel 2)
expect_setting(ints selectedLevel 2)
expect_setting(ints navigationControls 1)
# Read back as a double, the stored 32-bit 0.3 is only close to 0.3.
string(JSON volume GET "${settings}" floats musicVolume)
if(volume LESS 0.2999 OR volume GREATER 0.3001)
  message(FATAL_ERROR "settings.json: floats.musicVolume is ${volume}, expected 0.3")
endif()
expect_setting(ints chaserCharacterIndex 1)
expect_setting(ints escaperCharacterIndex 2)
string(JSON id GET "${settings}" strings AppUuid)
# CMake's expressions have no counted repeats: 8, 4, 4, 4 and 12 digits written out.
set(hex "[0-9a-f]")
set(guid "^${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}-")
string(APPEND guid "${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}$")
if(NOT id MATCHES "${guid}")
  message(FATAL_ERROR "settings.json: AppUuid \"${id}\" is not a GUID in its standard form")
endif()

# The tutorial and level 1 won, level 2 left through the back dialog.
file(STRINGS "${DATA_DIR}/analytics.jsonl" events)
set(statuses)
foreach(event IN LISTS events)
  string(REGEX MATCH "\"GameStatus\",\"value\":\"([A-Z_]+)\"" found "${event}")
  list(APPEND statuses "${CMAKE_MATCH_1}")
endforeach()
if(NOT statuses STREQUAL "GAME_WON;GAME_WON;GAME_PAUSED")
  message(FATAL_ERROR "analytics.jsonl: match results ${statuses}, expected GAME_WON;GAME_WON;GAME_PAUSED")
endif()

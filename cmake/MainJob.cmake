# The README's main job, run by the targets "run" and "demos" as a script
# (cmake -P), so that whether there is a display is decided when the target
# runs, not when the build was configured:
#
#   cmake -DMODE=run|demos -DBINARY_DIR=... -DSTEPS=... -DDATAGEN=...
#         -DLAUNCHER=... -DHAVE_SDL=ON|OFF -P cmake/MainJob.cmake
#
# MODE run with a display (DISPLAY or WAYLAND_DISPLAY set) and the SDL2
# backend built: the whole game is written into BINARY_DIR/game (datagen
# game), unless it is there already, so that the player's save games and
# options there survive the next run, and the launcher starts it in a
# window (a launcher that says the game did not start, as where the display
# named cannot be reached, fails the job). Otherwise, and always in MODE
# demos: the steps of game_run_step (the file STEPS, written by
# game_make_run_target) run headless one after the other in BINARY_DIR, and
# the job ends by saying where their screens are and how to play the game
# in a window.

cmake_minimum_required(VERSION 3.25)

# One step: its program and arguments; the first failure ends the job.
function(game_step program)
  cmake_path(GET program FILENAME name)
  list(JOIN ARGN " " shown)
  string(STRIP "${name} ${shown}" shown)
  message("== ${shown}")
  execute_process(COMMAND ${program} ${ARGN}
                  WORKING_DIRECTORY ${BINARY_DIR}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(display OFF)
if(NOT "$ENV{DISPLAY}" STREQUAL "" OR NOT "$ENV{WAYLAND_DISPLAY}" STREQUAL "")
  set(display ON)
endif()

if(MODE STREQUAL "run" AND display AND HAVE_SDL)
  set(game ${BINARY_DIR}/game)
  if(NOT IS_DIRECTORY ${game})
    # Written beside it and renamed once whole: an interrupted write leaves
    # no half game that a later run would take for the whole one.
    message("Writing the whole game's data into ${game} (datagen game)")
    file(REMOVE_RECURSE ${game}.new)
    execute_process(COMMAND ${DATAGEN} game ${game}.new
                    OUTPUT_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${game}.new ${game})
  endif()
  message("Starting the game in a window (${game}: GAME_BACKEND=sdl launcher)")
  set(ENV{GAME_BACKEND} sdl)
  execute_process(COMMAND ${LAUNCHER}
                  WORKING_DIRECTORY ${game}
                  RESULT_VARIABLE code)
  if(NOT code MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The launcher could not be started: ${code}")
  endif()
  # The game did not start: 110 where the display named cannot be reached
  # (the line above it says why), 101 and 102 for want of the emulated
  # card's BIOS or the mouse driver.
  if(code MATCHES "^(101|102|110)$")
    message(FATAL_ERROR "The game did not start: the launcher ended with ${code} (the line above says why).")
  endif()
  # A window closed in a mission ends the launcher's run with 1; its last
  # line said how the run ended, which is no fault of the build.
  return()
endif()

# Headless, with the steps' own input, whatever the caller's shell set.
unset(ENV{GAME_BACKEND})
unset(ENV{GAME_KEYS})
include(${STEPS})

# Where the screens are: every folder that holds pictures, with their count
# (the game directory is the player's, not a demo's).
file(GLOB_RECURSE pictures RELATIVE ${BINARY_DIR} ${BINARY_DIR}/*.tga)
list(FILTER pictures EXCLUDE REGEX "^(game|game\\.new|CMakeFiles|Testing)/")
set(folders)
foreach(picture IN LISTS pictures)
  cmake_path(GET picture PARENT_PATH folder)
  if(folder STREQUAL "")
    set(folder .)
  endif()
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
message("")
message("The demos ran headless; their screens (TGA pictures) are in ${BINARY_DIR}:")
foreach(folder IN LISTS folders)
  set(in ${pictures})
  if(folder STREQUAL ".")
    list(FILTER in EXCLUDE REGEX "/")
    list(JOIN in " " names)
    message("  ${names}")
  else()
    list(FILTER in INCLUDE REGEX "^${folder}/[^/]*$")
    list(LENGTH in n)
    message("  ${folder}/ (${n})")
  endif()
endforeach()
if(NOT HAVE_SDL)
  message("This build has no SDL2 backend (libsdl2-dev was not found): the game needs it for a window.")
elseif(MODE STREQUAL "run")
  message("There is no display here (DISPLAY and WAYLAND_DISPLAY are unset). To play the game in a window, run on a display:")
  message("  cmake --build ${BINARY_DIR} --target run")
else()
  message("To play the game in a window:")
  message("  cmake --build ${BINARY_DIR} --target run")
endif()

# Helpers shared by every folder's CMakeLists.txt.

# game_library(<name> [DIRS folder...] [DEPENDS lib...] [EXCLUDE regex...]
#              [UNIT name])
#
# Builds the static library <name> from every .cpp below the calling folder,
# or below the given sub-folders of it (DIRS). Sources are globbed so that
# work in different sub-folders never has to edit the same list. Program
# entry points (files whose name ends in "Main.cpp") never go into a library.
#
# DEPENDS names only libraries below this one (CONTRIBUTING.md draws the
# order). Libraries that give the same UNIT are one unit and may name each
# other. The library's folders, dependencies and unit are recorded for the
# order check of the test suite (cmake/CheckLibraryOrder.cmake): a file may
# include its own library and the libraries it reaches through DEPENDS,
# nothing else; a file belongs to the library with the longest folder that
# holds it.
function(game_library name)
  cmake_parse_arguments(ARG "" "UNIT" "DIRS;DEPENDS;EXCLUDE" ${ARGN})
  set(roots)
  if(ARG_DIRS)
    foreach(dir IN LISTS ARG_DIRS)
      list(APPEND roots ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endforeach()
  else()
    set(roots ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE root_srcs CONFIGURE_DEPENDS ${root}/*.cpp)
    list(APPEND srcs ${root_srcs})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "Main\\.cpp$")
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${rx}")
  endforeach()
  set(recorded_srcs ${srcs})
  if(NOT srcs)
    # A library without code yet still gives a linkable target.
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()

  # Recorded relative to the top of the tree.
  set(rel_roots)
  foreach(root IN LISTS roots)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${root})
    list(APPEND rel_roots ${rel})
  endforeach()
  set(rel_srcs)
  foreach(src IN LISTS recorded_srcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    list(APPEND rel_srcs ${rel})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY GAME_LIBRARY_${name}_ROOTS "${rel_roots}")
  set_property(GLOBAL PROPERTY GAME_LIBRARY_${name}_DEPENDS "${ARG_DEPENDS}")
  set_property(GLOBAL PROPERTY GAME_LIBRARY_${name}_UNIT "${ARG_UNIT}")
  set_property(GLOBAL PROPERTY GAME_LIBRARY_${name}_SOURCES "${rel_srcs}")
endfunction()

# Writes the recorded libraries to <file> as a CMake script of set() lines,
# the input of cmake/CheckLibraryOrder.cmake (called once, after every
# library was made).
function(game_write_library_table file)
  get_property(libs GLOBAL PROPERTY GAME_LIBRARIES)
  set(text "# Written by game_write_library_table (cmake/Game.cmake).\n")
  string(APPEND text "set(LIBRARIES \"${libs}\")\n")
  foreach(lib IN LISTS libs)
    foreach(field ROOTS DEPENDS UNIT SOURCES)
      get_property(value GLOBAL PROPERTY GAME_LIBRARY_${lib}_${field})
      string(APPEND text "set(LIBRARY_${lib}_${field} \"${value}\")\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# The seconds a discovered test may run before CTest stops it as hung. The
# longest tests that run whole programs take 20 to 30 s alone in the Debug
# build, and six to seven times as long on a machine doing three other
# builds (a load of 30 and more on 8 cores): up to three and a half minutes.
# The sanitizers make the programs three to four times slower; their build
# runs on CI's machine, with nothing else beside it. No test's time is
# checked: the limit only ends a test that would never end (speed is the
# benchmarks').
if(GAME_SANITIZE)
  set(GAME_TEST_TIMEOUT 480)
else()
  set(GAME_TEST_TIMEOUT 300)
endif()

# The headers every test suite precompiles (game_test_suite).
set(GAME_TEST_PRECOMPILED
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <set> <sstream> <string> <vector>)

# game_test_suite(<subsystem> [DEPENDS lib...])
#
# One GoogleTest program per subsystem: every .cpp below tests/<subsystem>/.
# Tests are registered with CTest one by one, discovered when CTest runs.
function(game_test_suite subsystem)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe ${subsystem}_tests)
  add_executable(${exe} ${srcs})
  # The suite of the development tools has no library of its own name.
  set(libs ${ARG_DEPENDS})
  if(TARGET ${subsystem})
    list(PREPEND libs ${subsystem})
  endif()
  target_link_libraries(${exe} PRIVATE ${libs} testsupport GTest::gtest GTest::gmock)
  # Every test source parses GoogleTest, GoogleMock and the same standard
  # headers, which take longer to compile than most of the test's own code:
  # each suite parses them once, into a precompiled header.
  target_precompile_headers(${exe} PRIVATE ${GAME_TEST_PRECOMPILED})
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${GAME_TEST_TIMEOUT})
  # The environment is a list of entries. Given through PROPERTIES above, the
  # discovery would pass each entry as an argument of its own: the first would
  # be the value and the others taken for property names. So it is set on the
  # discovered tests (${exe}_TESTS) by a script CTest reads after theirs.
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake)
  file(WRITE ${env_script}
    "if(${exe}_TESTS)\n"
    "  set_tests_properties(\${${exe}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    [==[GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

# game_run_step(<target> [args...])
#
# Adds a step to the demos of the README's main job (targets "demos" and,
# without a display, "run"): each step runs one program that exists so far,
# headless, in the build directory, in the order the steps were added. As
# everywhere in CMake, an argument cannot hold a ";".
function(game_run_step target)
  # (The count is not called "n": if(n) would read the constant N, false.)
  get_property(count GLOBAL PROPERTY GAME_RUN_STEP_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  set_property(GLOBAL PROPERTY GAME_RUN_STEP_${count} "${target};${ARGN}")
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY GAME_RUN_STEP_COUNT ${count})
endfunction()

# Creates the targets "run" and "demos" from the steps added so far (called
# once, last). Both run cmake/MainJob.cmake, which decides when it runs
# whether to play the game in a window or to run the demos headless; the
# steps go to it as a script of game_step calls, each argument in brackets
# so that none is split or expanded.
function(game_make_run_target)
  get_property(count GLOBAL PROPERTY GAME_RUN_STEP_COUNT)
  set(text "# Written by game_make_run_target (cmake/Game.cmake): the demos' steps.\n")
  set(targets)
  if(count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      get_property(step GLOBAL PROPERTY GAME_RUN_STEP_${i})
      list(POP_FRONT step target)
      list(APPEND targets ${target})
      string(APPEND text "game_step([==[$<TARGET_FILE:${target}>]==]")
      foreach(arg IN LISTS step)
        string(APPEND text " [==[${arg}]==]")
      endforeach()
      string(APPEND text ")\n")
    endforeach()
  endif()
  set(steps ${CMAKE_BINARY_DIR}/main-job-steps.cmake)
  file(GENERATE OUTPUT ${steps} CONTENT "${text}")
  set(have_sdl OFF)
  if(GAME_HAVE_SDL AND TARGET datagen AND TARGET launcher_program)
    set(have_sdl ON)
  endif()
  foreach(mode run demos)
    set(args -DMODE=${mode} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DSTEPS=${steps} -DHAVE_SDL=${have_sdl})
    if(have_sdl)
      list(APPEND args -DDATAGEN=$<TARGET_FILE:datagen> -DLAUNCHER=$<TARGET_FILE:launcher_program>)
    endif()
    add_custom_target(${mode}
                      COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/MainJob.cmake
                      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                      USES_TERMINAL VERBATIM)
    if(targets)
      list(REMOVE_DUPLICATES targets)
      add_dependencies(${mode} ${targets})
    endif()
  endforeach()
  if(have_sdl)
    add_dependencies(run datagen launcher_program)
  endif()
endfunction()

# game_quiet_string_restrict(<target> <source>...)
#
# gcc 12, optimising, warns -Wrestrict inside its own std::string when a
# string literal is joined to a temporary string ("o" + std::to_string(n)):
# a false positive of that compiler's library, not an overlap in our code.
# Only the named sources of <target> that hold such a join drop that one
# warning, and only with gcc 12; every other file and compiler keeps it.
function(game_quiet_string_restrict target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_COMPILER_VERSION MATCHES "^12\\.")
    return()
  endif()
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(source IN LISTS ARGN)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endforeach()
endfunction()

# In the fuzz build the comparisons of a few drawing loops are not traced
# (clang's trace-cmp, which feeds the fuzzer's comparison table): they run
# for every pixel of every frame of a mission, compare screen positions and
# span lengths that no input byte sets, and their tracing cost the targets
# that run a mission a fifth of their time. Their branches are still counted
# as coverage and the sanitizers check them as everywhere else.
function(game_untraced_comparisons target)
  if(NOT GAME_FUZZ OR NOT TARGET ${target})
    return()
  endif()
  foreach(source IN LISTS ARGN)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endforeach()
endfunction()

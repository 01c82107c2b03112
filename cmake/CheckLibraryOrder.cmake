# The order of the libraries, checked on the sources (run by CTest):
#
#   cmake -DTABLE=<libraries.cmake> -DSOURCE_DIR=<top of the tree>
#         -P cmake/CheckLibraryOrder.cmake
#
# TABLE is the table that game_write_library_table (cmake/Game.cmake)
# writes: each library's folders, DEPENDS, unit and sources. A file belongs
# to the library with the longest folder that holds it (program entry
# points, "*Main.cpp", belong to no library). The check fails
# - when a file includes a file of another library that its own library
#   does not reach through DEPENDS (an include upward or sideways);
# - when two libraries reach each other through DEPENDS without being one
#   unit (the same UNIT);
# - when a library builds a source that belongs to another library.
# Every fault is printed, then the script ends with an error.

cmake_minimum_required(VERSION 3.25)

if(NOT TABLE OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DTABLE=<file> -DSOURCE_DIR=<dir> -P CheckLibraryOrder.cmake")
endif()
include(${TABLE})

set(faults)

# --- what each library reaches through DEPENDS -------------------------------
foreach(lib IN LISTS LIBRARIES)
  set(reach)
  set(todo ${LIBRARY_${lib}_DEPENDS})
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST reach OR NOT next IN_LIST LIBRARIES)
      continue()
    endif()
    list(APPEND reach ${next})
    list(APPEND todo ${LIBRARY_${next}_DEPENDS})
  endwhile()
  set(REACH_${lib} ${reach})
endforeach()

foreach(lib IN LISTS LIBRARIES)
  if(lib IN_LIST LIBRARY_${lib}_DEPENDS)
    list(APPEND faults "library ${lib} lists itself in DEPENDS")
  endif()
  foreach(other IN LISTS REACH_${lib})
    # Each pair once (names in order); a circle of more libraries shows as
    # its pairs.
    if(NOT lib STRLESS other)
      continue()
    endif()
    if(lib IN_LIST REACH_${other})
      if(NOT LIBRARY_${lib}_UNIT OR NOT LIBRARY_${lib}_UNIT STREQUAL LIBRARY_${other}_UNIT)
        list(APPEND faults "libraries ${lib} and ${other} reach each other through DEPENDS")
      endif()
    endif()
  endforeach()
endforeach()

# --- which library each file belongs to ---------------------------------------
# Folders longest first, so that a folder of its own (mission/shared) claims
# its files before the folder around it (mission).
set(roots)
foreach(lib IN LISTS LIBRARIES)
  foreach(root IN LISTS LIBRARY_${lib}_ROOTS)
    string(LENGTH "${root}" length)
    math(EXPR key "100000 - ${length}")
    list(APPEND roots "${key}|${root}|${lib}")
  endforeach()
endforeach()
list(SORT roots)
set(files)
foreach(entry IN LISTS roots)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 1 root)
  list(GET entry 2 lib)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${root}/*.cpp ${SOURCE_DIR}/${root}/*.h)
  foreach(f IN LISTS found)
    if(NOT DEFINED OWNER_${f} AND NOT f MATCHES "Main\\.cpp$")
      set(OWNER_${f} ${lib})
      list(APPEND files ${f})
    endif()
  endforeach()
endforeach()

foreach(lib IN LISTS LIBRARIES)
  foreach(src IN LISTS LIBRARY_${lib}_SOURCES)
    if(NOT OWNER_${src} STREQUAL lib)
      list(APPEND faults "${src} is built into ${lib} but belongs to '${OWNER_${src}}'")
    endif()
  endforeach()
endforeach()

# --- the includes ---------------------------------------------------------------
foreach(f IN LISTS files)
  set(lib ${OWNER_${f}})
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    if(NOT DEFINED OWNER_${target})
      continue() # not a file of a library (a header of the tests, the system's)
    endif()
    set(other ${OWNER_${target}})
    if(NOT other STREQUAL lib AND NOT other IN_LIST REACH_${lib})
      list(APPEND faults "${f} (library ${lib}) includes ${target} of library ${other}, which ${lib} does not depend on")
    endif()
  endforeach()
endforeach()

list(LENGTH files file_count)
list(LENGTH LIBRARIES library_count)
if(faults)
  foreach(fault IN LISTS faults)
    message("${fault}")
  endforeach()
  list(LENGTH faults fault_count)
  message(FATAL_ERROR "library order: ${fault_count} faults in ${file_count} files of ${library_count} libraries")
endif()
message("library order: ${file_count} files of ${library_count} libraries, no fault")

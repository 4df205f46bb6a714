# Checks that the engine's folders stand in the order of its README: the folder table's rows
# "| `<folder>/` |" (top-level folders, in the order they stand) give the order, and a file in a
# folder may include ("engine/...") only its own folder and the folders before it. Nothing in a
# folder includes a file of the engine's root, which holds the composition root; a folder the
# table does not name fails too, so that a new folder gets its place. Files of the root may
# include anything.
#
# Run as a script with ENGINE_DIR (the folder holding README.md and the facility folders); ends
# with a fatal error listing every include against the order.

if(NOT ENGINE_DIR)
  message(FATAL_ERROR "CheckFolderOrder.cmake needs -DENGINE_DIR=<the engine's folder>")
endif()

file(STRINGS "${ENGINE_DIR}/README.md" rows REGEX "^\\| `[a-z]+/` \\|")
set(order "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\\| `([a-z]+)/` \\|.*" "\\1" folder "${row}")
  list(APPEND order "${folder}")
endforeach()
if(NOT order)
  message(FATAL_ERROR "${ENGINE_DIR}/README.md has no folder table (rows | `<folder>/` | ...)")
endif()

set(failures "")
set(unplaced "")
file(GLOB_RECURSE files RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.cpp")
list(SORT files)
foreach(file IN LISTS files)
  string(FIND "${file}" "/" slash)
  if(slash EQUAL -1)
    continue()
  endif()
  string(SUBSTRING "${file}" 0 ${slash} folder)
  list(FIND order "${folder}" rank)
  if(rank EQUAL -1)
    list(APPEND unplaced "${folder}")
    continue()
  endif()
  file(STRINGS "${ENGINE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"engine/([^\"]*)\".*" "\\1" target "${line}")
    string(FIND "${target}" "/" target_slash)
    if(target_slash EQUAL -1)
      list(APPEND failures "${file} includes engine/${target}, which is the engine's root")
      continue()
    endif()
    string(SUBSTRING "${target}" 0 ${target_slash} target_folder)
    list(FIND order "${target_folder}" target_rank)
    if(target_rank EQUAL -1)
      list(APPEND unplaced "${target_folder}")
    elseif(target_rank GREATER rank)
      list(APPEND failures
           "${file} includes engine/${target}: ${target_folder}/ comes after ${folder}/ in the order")
    endif()
  endforeach()
endforeach()

if(unplaced)
  list(REMOVE_DUPLICATES unplaced)
  foreach(folder IN LISTS unplaced)
    list(APPEND failures "${folder}/ has no place in the folder table of ${ENGINE_DIR}/README.md")
  endforeach()
endif()
if(failures)
  list(LENGTH failures count)
  string(JOIN "\n  " text ${failures})
  string(JOIN " < " sequence ${order})
  message(FATAL_ERROR
          "${count} includes against the engine's folder order (${sequence}):\n  ${text}")
endif()

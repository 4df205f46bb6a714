# Runs the folder-order check on tests/layering/backedge, whose folders break the order in each way
# the check knows, and expects it to fail naming each of them and nothing else. Run by ctest with
# CHECK (cmake/CheckFolderOrder.cmake) and FIXTURE.

execute_process(COMMAND "${CMAKE_COMMAND}" -DENGINE_DIR=${FIXTURE} -P "${CHECK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " out "${out}")
set(expected
  "3 includes against the engine's folder order \\(low < high\\)"
  "low/Base.h includes engine/Root.h, which is the engine's root"
  "low/Base.h includes engine/high/Thing.h: high/ comes after low/ in the order"
  "stray/ has no place in the folder table")
set(failures "")
if(rc EQUAL 0)
  list(APPEND failures "the check passed")
endif()
foreach(text IN LISTS expected)
  if(NOT out MATCHES "${text}")
    list(APPEND failures "missing: ${text}")
  endif()
endforeach()
if(out MATCHES "high/Thing.h includes|Root.h includes")
  list(APPEND failures "an include the order allows was named")
endif()
if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}\nThe check said: ${out}")
endif()

# Compiles small probes with each layer's include roots: a layer must reach its own headers and
# the layers below it, and must not reach the layers above it (the include is not found).
# Run by ctest with COMPILER, PROBES and the three layers' *_INCLUDES.

set(engine_roots ${ENGINE_INCLUDES})
set(framework_roots ${FRAMEWORK_INCLUDES} ${ENGINE_INCLUDES})
set(front_roots ${FRONT_INCLUDES} ${FRAMEWORK_INCLUDES} ${ENGINE_INCLUDES})

set(failures "")

# expect: "reaches" (compiles) or "blocked" (the include named in the probe is not found)
function(probe layer file expect)
  set(flags "")
  foreach(root IN LISTS ${layer}_roots)
    list(APPEND flags "-I${root}")
  endforeach()
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${PROBES}/${file}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "reaches" AND NOT rc EQUAL 0)
    list(APPEND failures "${layer} cannot compile ${file}:\n${out}")
  elseif(expect STREQUAL "blocked")
    if(rc EQUAL 0)
      list(APPEND failures "${layer} reaches what ${file} includes, a layer above it")
    elseif(NOT out MATCHES "No such file or directory")
      list(APPEND failures "${file} failed for another reason than a missing include:\n${out}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

probe(engine engine_header.cpp reaches)
probe(engine framework_header.cpp blocked)
probe(engine front_header.cpp blocked)
probe(framework framework_header.cpp reaches)
probe(framework front_header.cpp blocked)
probe(front front_header.cpp reaches)

if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "6 probes: every layer reaches itself and the layers below, nothing above")

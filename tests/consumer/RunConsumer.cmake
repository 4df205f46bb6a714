# Installs the build in BUILD_DIR into a temporary prefix, then configures, builds and runs the
# consumer project in SOURCE_DIR against it. Run by ctest with BUILD_DIR, SOURCE_DIR, GENERATOR,
# COMPILER and BUILD_TYPE. Installing copies the libraries already built; nothing of LFrame is
# compiled again.

string(RANDOM LENGTH 10 suffix)
set(work "${BUILD_DIR}/Testing/Temporary/consumer-${suffix}")
file(REMOVE_RECURSE "${work}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${work}/prefix")
run("configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${work}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    "-DCMAKE_PREFIX_PATH=${work}/prefix")
run("build" "${CMAKE_COMMAND}" --build "${work}/build")
run("run" "${work}/build/game")
message(STATUS "${output}")
run("run the front's program" "${work}/build/front_game")
message(STATUS "${output}")
file(REMOVE_RECURSE "${work}")

# Installs the build in BUILD_DIR into a temporary prefix, then configures, builds and runs the
# consumer project in SOURCE_DIR against it, after running the installed programs. Run by ctest
# with BUILD_DIR, SOURCE_DIR, PROJECT_DIR (the repository), GENERATOR, COMPILER and BUILD_TYPE.
# Installing copies the libraries and programs already built; nothing of LFrame is compiled again.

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

# The installed programs: lframe builds the bundles of the installed demo folder, and a host
# runs on the installed data, never on the source tree it was built from.
set(prefix "${work}/prefix")
run("the installed lframe" "${prefix}/bin/lframe" bundle build
    "${prefix}/share/lframe/data/BundleData" "${work}/bundles")
if(NOT EXISTS "${work}/bundles/Bundle/ui.b")
  message(FATAL_ERROR "the installed lframe built no ui.b:\n${output}")
endif()
run("the installed host" "${prefix}/bin/emberfolk" --headless --frames 30
    --persistent-dir "${work}/device" --cache-dir "${work}/cache")
string(FIND "${output}" "[Log] ${prefix}/share/lframe/data\n" installed)
string(FIND "${output}" "${PROJECT_DIR}/data" source)
if(installed EQUAL -1 OR NOT source EQUAL -1 OR NOT output MATCHES "ending after 30 frames")
  message(FATAL_ERROR "the installed host did not run on the installed data:\n${output}")
endif()
run("configure" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${work}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    "-DCMAKE_PREFIX_PATH=${work}/prefix")
run("build" "${CMAKE_COMMAND}" --build "${work}/build")
run("run" "${work}/build/game")
message(STATUS "${output}")
run("run the front's program" "${work}/build/front_game")
message(STATUS "${output}")
file(REMOVE_RECURSE "${work}")

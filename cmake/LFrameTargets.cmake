# Compile settings shared by every target of ours: warnings on our code only (third-party headers
# come in as system includes), as errors when LFRAME_WARNINGS_AS_ERRORS is on. None of this is
# passed on to the projects that link the libraries.
function(lframe_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         $<$<BOOL:${LFRAME_WARNINGS_AS_ERRORS}>:-Werror>)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A program of this build (a host, the command line, a test or a benchmark program): our compile
# settings, and its symbols exported, so that stack traces name functions where a build has no
# libbacktrace (Clang's) and no debug information. Libraries do not pass this on: a game decides
# for its own programs.
function(lframe_program_defaults target)
  lframe_target_defaults(${target})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# An include root that holds one layer and nothing else: <build>/include/<name>/<folder> is a link
# to the layer's source folder, so `#include "<folder>/..."` finds the layer while the folders
# beside it in the repository stay out of reach. Sets `out` to the root.
function(lframe_layer_include_root out name layer_dir)
  set(root "${PROJECT_BINARY_DIR}/include/${name}")
  get_filename_component(folder "${layer_dir}" NAME)
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${layer_dir}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# A layer of the build: `<target>_code`, the archive of the sources below `dir` (the file
# lib<target>.a), and `<target>`, what programs link (LFrame::<export_name>, also usable inside this
# build). Sources are globbed so that adding a file to a subsystem folder needs no edit here.
# `EXCLUDE regex` leaves out the sources whose path matches.
#
# Component types and asset kinds register themselves through static objects that no code names
# (ENGINE_COMPONENT, ENGINE_ASSET_KIND), and a linker leaves out the members of an archive that
# nothing names: a type that only data mentions would be missing from the program. So the sources
# that register one form a second
# archive, `<target>_components`, that every program linking `<target>` takes whole; what they use
# comes from the first archive as usual, so a program does not take the whole layer (the window
# host and SDL, say) because it reads templates. Which sources register is read from the files
# themselves, and each source is a dependency of the configuration, so that a registration added to
# a file moves it at the next build. The package keeps this: its LFrame::<export_name> brings the
# same.
function(lframe_add_layer_library target dir export_name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "EXCLUDE" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  set(registrations "")
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" marks REGEX "^[ \t]*ENGINE_(COMPONENT|COMPONENT_NAMED|ASSET_KIND)\\(" LIMIT_COUNT 1)
    if(marks)
      list(APPEND registrations "${src}")
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  if(registrations)
    list(REMOVE_ITEM sources ${registrations})
  endif()
  if(NOT sources)
    # A layer with headers only still has to be a linkable library.
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(${target}_code STATIC ${sources})
  set_target_properties(${target}_code PROPERTIES OUTPUT_NAME ${target} EXPORT_NAME ${export_name}_code)
  lframe_target_defaults(${target}_code)

  add_library(${target} INTERFACE)
  add_library(LFrame::${export_name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  if(registrations)
    add_library(${target}_components STATIC ${registrations})
    set_target_properties(${target}_components PROPERTIES EXPORT_NAME ${export_name}_components)
    lframe_target_defaults(${target}_components)
    target_link_libraries(${target}_components PUBLIC ${target}_code)
    target_link_libraries(${target} INTERFACE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,$<BUILD_INTERFACE:${target}_components>$<INSTALL_INTERFACE:LFrame::${export_name}_components>>")
  endif()
  target_link_libraries(${target} INTERFACE ${target}_code)
endfunction()

# The targets of a layer made by lframe_add_layer_library, for install(TARGETS).
function(lframe_layer_targets out target)
  set(list ${target} ${target}_code)
  if(TARGET ${target}_components)
    list(APPEND list ${target}_components)
  endif()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# One test program per folder of tests/, named test_<folder path with '_'>, linked with the
# shared test support and the given libraries. ctest runs each program whole, in one process, as
# a game's own tests would run; a program whose name has `lframe_test_shards_<name>` set is split
# into that many gtest shards (one process each) so that its slow cases run side by side. With
# LFRAME_TEST_PER_CASE every test case is registered on its own instead, in a process of its own.
function(lframe_add_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${dir}")
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${sources})
  lframe_program_defaults(${name})
  target_link_libraries(${name} PRIVATE lframe_testsupport ${ARGN})
  if(LFRAME_TEST_PER_CASE)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 120)
    return()
  endif()
  set(shards "${lframe_test_shards_${name}}")
  if(NOT shards OR shards LESS 2)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${name}.${number}of${shards}")
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${test} PROPERTIES TIMEOUT 300
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

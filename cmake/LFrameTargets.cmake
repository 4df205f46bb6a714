# Compile settings shared by every target of ours: warnings are errors on our code only;
# third-party headers come in as system includes.
function(lframe_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A library made of every source below `dir`. Sources are globbed so that adding a file to a
# subsystem folder needs no edit here.
function(lframe_add_layer_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    # A layer with headers only still has to be a linkable library.
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(${target} STATIC ${sources})
  lframe_target_defaults(${target})
endfunction()

# One test program per folder of tests/, named test_<folder path with '_'>; each test case is
# registered on its own so that it runs in a process of its own.
function(lframe_add_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${dir}")
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${sources})
  lframe_target_defaults(${name})
  target_link_libraries(${name} PRIVATE lframe_testsupport ${ARGN})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()

# The code rules as build targets, so that an IDE runs them as it runs any other target:
#   format  every C++ source formatted as .clang-format says (clang-format --dry-run)
#   naming  clang-tidy's naming rule (.clang-tidy) on the sources whose names are ours, through
#           this build tree's compile_commands.json
# scripts/check builds these two. Neither is part of the default build.
find_program(LFRAME_CLANG_FORMAT NAMES clang-format clang-format-16 clang-format-14)
find_program(LFRAME_CLANG_TIDY NAMES clang-tidy clang-tidy-16 clang-tidy-14)

if(LFRAME_CLANG_FORMAT)
  add_custom_target(format
    COMMAND "${PROJECT_SOURCE_DIR}/cmake/CheckCode.sh" format "${LFRAME_CLANG_FORMAT}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Checking the formatting"
    USES_TERMINAL VERBATIM)
endif()
if(LFRAME_CLANG_TIDY)
  add_custom_target(naming
    COMMAND "${PROJECT_SOURCE_DIR}/cmake/CheckCode.sh" naming "${LFRAME_CLANG_TIDY}"
            "${PROJECT_BINARY_DIR}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Checking the naming rule"
    USES_TERMINAL VERBATIM)
endif()

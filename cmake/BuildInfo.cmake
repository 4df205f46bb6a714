# Script mode, run at every build: writes OUTPUT from TEMPLATE with PROJECT_VERSION, LIBRARIES
# and the git commit of SOURCE_DIR. configure_file leaves OUTPUT alone when nothing changed, so
# the programs are relinked only when the commit (or its "-dirty" mark) does.
set(LFRAME_COMMIT "")
find_program(GIT_COMMAND git)
if(GIT_COMMAND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_COMMAND}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12 --exclude=*
    OUTPUT_VARIABLE LFRAME_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(LFRAME_COMMIT "")
  endif()
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)

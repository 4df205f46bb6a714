# Writes a C++ source holding every file below DIR as bytes, for a program to write out again:
#   cmake -DDIR=<folder> -DOUTPUT=<file.cpp> -DNAMESPACE=<ns> -DFUNCTION=<name> -P EmbedFiles.cmake
# The source defines `std::span<const EmbeddedFile> <ns>::<name>()` (EmbeddedFile.h), files in
# path order. The output is rewritten only when it changes, so an unchanged folder builds nothing.
file(GLOB_RECURSE files RELATIVE "${DIR}" LIST_DIRECTORIES false "${DIR}/*")
list(SORT files)
set(body "")
set(table "")
set(index 0)
foreach(file IN LISTS files)
  file(READ "${DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char file${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${file}\", {reinterpret_cast<const char*>(file${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(text "// Made by cmake/EmbedFiles.cmake from ${DIR}: do not edit.
#include \"EmbeddedFile.h\"

namespace ${NAMESPACE} {
namespace {
${body}
const EmbeddedFile table[] = {
${table}};
}  // namespace

std::span<const EmbeddedFile> ${FUNCTION}() {
    return table;
}

}  // namespace ${NAMESPACE}
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")

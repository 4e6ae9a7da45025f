# embed_text(OUTPUT file.cpp INPUT file NAMESPACE ns NAME fn): writes a source that defines
# `std::string_view ns::fn()` returning the input file's bytes, so a program can carry a text
# file without a resource compiler.
function(embed_text)
  cmake_parse_arguments(ARG "" "OUTPUT;INPUT;NAMESPACE;NAME" "" ${ARGN})
  file(READ "${ARG_INPUT}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}" CONTENT
"// Generated from ${ARG_INPUT}; do not edit.
#include <string_view>
namespace ${ARG_NAMESPACE} {
static const char kBytes[] = {${bytes}};
std::string_view ${ARG_NAME}() { return {kBytes, sizeof kBytes}; }
}
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_INPUT}")
endfunction()

# Writes the table of shipped profiles (frontend/core/lathe/shipped_profiles.h):
# each examples/profiles/NAME.profile as its name and its bytes. Run as
#   cmake -DPROFILES_DIR=... -DOUTPUT=... -P shipped_profiles.cmake
cmake_minimum_required(VERSION 3.20)

file(GLOB files LIST_DIRECTORIES false ${PROFILES_DIR}/*.profile)
if(NOT files)
  message(FATAL_ERROR "no profile in ${PROFILES_DIR}")
endif()
# By name: "mini-lathe" before "mini-lathe-any-reach".
set(names "")
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\.profile$" "" name "${name}")
  list(APPEND names "${name}")
endforeach()
list(SORT names)

set(arrays "")
set(rows "")
set(index 0)
foreach(name ${names})
  set(file ${PROFILES_DIR}/${name}.profile)
  # A name is typed on the command line: keep it plain.
  if(NOT name MATCHES "^[a-z0-9][a-z0-9.-]*$")
    message(FATAL_ERROR "${file}: a profile's name is lower-case letters, digits, '.' and '-'")
  endif()
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Each byte as a literal of its own ("\x41" "\x42"), so that no escape
  # runs on into the next byte, sixteen to a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\"\\\\x\\1\" " bytes "${hex}")
  string(REPEAT "\"[^\"]*\" " 16 sixteen)
  string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
  string(REPLACE "\" \n" "\"\n" bytes "${bytes}")
  string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
  string(APPEND arrays "// ${name}.profile, ${size} bytes.\nconstexpr char kProfile${index}[] =\n    ${bytes};\n\n")
  string(APPEND rows "    {\"${name}\", std::string_view(kProfile${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new
"// Written by frontend/core/lathe/shipped_profiles.cmake from examples/profiles/:
// do not edit.
#include \"frontend/core/lathe/shipped_profiles.h\"

#include <array>

namespace frontend {
namespace {

${arrays}const std::array<shipped_profile, ${index}> kShipped = {{
${rows}}};

}  // namespace

std::span<const shipped_profile> shipped_profiles() { return kShipped; }

}  // namespace frontend
")
# Only a change of the table rebuilds what uses it.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

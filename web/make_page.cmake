# Writes the page: web/page.html with the module's script and the shipped
# lathes' files in place of its markers. Run as
#   cmake -DTEMPLATE=... -DMODULE=... -DRUNNER=... -DEXAMPLES=... -DOUTPUT=... -P make_page.cmake
# RUNNER (web/module_runner.js) follows the module's script in its element.
cmake_minimum_required(VERSION 3.20)

# `text` as a JavaScript string literal that is safe inside a <script>.
function(js_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "<" "\\x3c" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(READ ${TEMPLATE} page)
file(READ ${MODULE} module)
file(READ ${RUNNER} runner)
string(APPEND module "\n${runner}")
# The module's script stands in a <script> element of its own.
string(FIND "${module}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "the module's script holds </script: it cannot be inlined")
endif()

# Each shipped lathe: its name, its gear list and its profile.
set(lathes "")
foreach(lathe "mini-lathe|mini-lathe.gears|profiles/mini-lathe.profile|7x12 mini lathe"
              "bench-lathe|TOOTHSET.DAT|profiles/bench-lathe.profile|8x14 bench lathe")
  string(REPLACE "|" ";" parts "${lathe}")
  list(GET parts 0 name)
  list(GET parts 1 gears)
  list(GET parts 2 profile)
  list(GET parts 3 title)
  file(READ ${EXAMPLES}/${gears} gear_text)
  file(READ ${EXAMPLES}/${profile} profile_text)
  js_string("${gear_text}" gear_js)
  js_string("${profile_text}" profile_js)
  js_string("${gears}" gears_name_js)
  js_string("${title}" title_js)
  string(APPEND lathes "  \"${name}\": {title: ${title_js}, gearFile: ${gears_name_js}, gears: ${gear_js}, profile: ${profile_js}},\n")
endforeach()

string(REPLACE "/*@LATHES@*/" "${lathes}" page "${page}")
string(REPLACE "/*@MODULE@*/" "${module}" page "${page}")
file(WRITE ${OUTPUT} "${page}")

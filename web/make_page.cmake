# Writes the page: web/page.html with its style, its script, the module's
# script and the shipped gear lists in place of its markers, and the
# script's SHA-256 in its Content-Security-Policy, so that no script runs
# but this one (an injected element's handler does not). Run as
#   cmake -DTEMPLATE=... -DSTYLE=... -DSCRIPTS="a.js|b.js" -DMODULE=... -DRUNNER=...
#         -DEXAMPLES=... -DOUTPUT=... -P make_page.cmake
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

# The bytes of the hex digits `hex` in base64, as a policy's hash is given.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    math(EXPR left "${length} - ${at}")
    if(left GREATER_EQUAL 6)
      set(bytes 3)
    else()
      math(EXPR bytes "${left} / 2")
    endif()
    math(EXPR digits "${bytes} * 2")
    string(SUBSTRING "${hex}" ${at} ${digits} chunk)
    math(EXPR value "0x${chunk} << (8 * (3 - ${bytes}))")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 char)
      string(APPEND result "${char}")
    endforeach()
    if(bytes EQUAL 2)
      string(REGEX REPLACE ".$" "=" result "${result}")
    elseif(bytes EQUAL 1)
      string(REGEX REPLACE "..$" "==" result "${result}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
file(READ ${MODULE} module)
file(READ ${RUNNER} runner)
string(APPEND module "\n${runner}")
set(script "")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
foreach(part ${scripts})
  file(READ ${part} text)
  string(APPEND script "${text}")
endforeach()

# The shipped gear lists, by file name.
set(lists "")
foreach(name mini-lathe.gears TOOTHSET.DAT)
  file(READ ${EXAMPLES}/${name} text)
  js_string("${text}" text_js)
  string(APPEND lists "  \"${name}\": ${text_js},\n")
endforeach()
string(REPLACE "/*@GEAR_LISTS@*/" "${lists}" script "${script}")

# Each script stands in a <script> element of its own.
foreach(text "${module}" "${script}")
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "a script holds </script: it cannot be inlined")
  endif()
endforeach()

string(SHA256 digest "${script}")
hex_to_base64(${digest} hash)
string(REPLACE "/*@SCRIPT_HASH@*/" "'sha256-${hash}'" page "${page}")
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "/*@MODULE@*/" "${module}" page "${page}")
file(WRITE ${OUTPUT} "${page}")

# Writes the package's machine-readable copyright file: copyright.in with the licence texts it
# carries whole, each set as the body of its License paragraph.
#   cmake -DTEMPLATE=copyright.in -DCONTENT_LICENCE=LICENSE-CONTENT -DFONT_LICENCE=PebbleType-LICENSE.txt
#         -DOUT=copyright -DPROJECT_VERSION=... -DPEBBLE_HOMEPAGE=... -P copyright.cmake

# Plain text as the body of a paragraph: every line indented by one space, empty lines as " .".
function(as_paragraph_body text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " body " ${text}")
  # An empty line, now a lone space, becomes " ."; a second pass catches the ones that stood
  # next to another.
  foreach(pass 1 2)
    string(REPLACE "\n \n" "\n .\n" body "${body}")
  endforeach()
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

file(READ ${CONTENT_LICENCE} cc_by_sa)
as_paragraph_body("${cc_by_sa}" PEBBLE_CC_BY_SA_TEXT)

# The font's own copyright file is machine-readable too: its licence paragraph's body is
# already indented, and is taken as it stands.
file(READ ${FONT_LICENCE} font)
string(REGEX MATCH "\nLicense: OFL-1.1[^\n]*\n([^\n]+\n?)+" ofl "${font}")
if(NOT ofl)
  message(FATAL_ERROR "${FONT_LICENCE} holds no OFL-1.1 licence paragraph")
endif()
string(REGEX REPLACE "^\nLicense: [^\n]*\n" "" ofl "${ofl}")
string(REGEX REPLACE "\n$" "" PEBBLE_OFL_TEXT "${ofl}")

configure_file(${TEMPLATE} ${OUT} @ONLY)

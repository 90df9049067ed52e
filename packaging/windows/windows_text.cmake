# Writes a text file as Notepad shows it: CR LF line ends, plain ASCII.
#   cmake -DIN=file -DOUT=file.txt [-DGROFF=groff] -P windows_text.cmake
# With GROFF, IN is a man page, rendered as Windows users read it: its tables (-t), in
# ASCII with no overstrike for bold or underline, no hyphenation, one continuous page, and
# the page's Windows passages (-rwindows=1). A warning of groff's fails the build.
if(GROFF)
  execute_process(
    COMMAND ${GROFF} -t -man -Tascii -P-cbou -rcR=1 -rHY=0 -rwindows=1 -ww
            ${CMAKE_CURRENT_LIST_DIR}/one_long_page.roff ${IN}
    OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${IN} does not render cleanly for Windows (status ${rc}):\n${warnings}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REGEX MATCH "[^\n\r -~]" other "${text}")
if(other)
  message(FATAL_ERROR "${IN} has characters beyond plain ASCII (\"${other}\"): Notepad would show them wrong")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")

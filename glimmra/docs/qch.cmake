# Turns Doxygen's Qt help project into the help file: cmake -DQHP=<index.qhp>
# -DQCH=<file.qch> -DQHELPGENERATOR=<program> -P qch.cmake
# Doxygen gives each keyword the identifier "<name>_<anchor>", which Qt Creator's
# context help never asks for: it asks for the class or member's name, such as
# "usrGlimmra" or "usrGlimmra::SetLed". The identifiers are cut to that name, so that
# overloads share one, as in Qt's own help files.
file(READ ${QHP} text)
string(REGEX REPLACE " id=\"([^\"]+)_(a[0-9a-f]+)?\"" " id=\"\\1\"" text "${text}")
file(WRITE ${QHP} "${text}")
execute_process(COMMAND ${QHELPGENERATOR} ${QHP} -o ${QCH}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR out MATCHES "[Ww]arning|[Ee]rror")
    message(FATAL_ERROR "qhelpgenerator could not make ${QCH}:\n${out}")
endif()

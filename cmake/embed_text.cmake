# Turns a text file (IN) into a C++ source (OUT) that holds it as one string,
# so that the binary carries the very file kept in the tree: the trace's
# table of events, which the tests read too; the script KWin loads for us.
#   -DIN=file -DOUT=source -DHEADER=its/declaration.h -DNAMESPACE=ns -DNAME=kName
file(READ ${IN} text)
string(FIND "${text}" ")EMBEDDED\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw string's end marker")
endif()
file(RELATIVE_PATH source ${ROOT} ${IN})
file(WRITE ${OUT}.tmp "// Generated from ${source}; edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n"
  "const char ${NAME}[] = R\"EMBEDDED(${text})EMBEDDED\";\n"
  "}  // namespace ${NAMESPACE}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})

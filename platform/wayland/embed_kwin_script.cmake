# Turns kwin_script.js into a C++ source holding its text (kKWinScript), so
# that the script KWin loads is the one this binary was built with and no
# file needs installing beside it.
file(READ ${IN} text)
string(FIND "${text}" ")KWINJS\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw string's end marker")
endif()
file(WRITE ${OUT}.tmp "// Generated from platform/wayland/kwin_script.js; edit that file, not this one.\n"
  "#include \"platform/wayland/kwin_source.h\"\n\n"
  "namespace platform::wayland {\n"
  "const char* const kKWinScript = R\"KWINJS(${text})KWINJS\";\n"
  "}  // namespace platform::wayland\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})

# Turns the trace's table of events (IN, JSON) into a C++ source holding it
# as one string, so that the program checks its trace against the very file
# the tests read.
file(READ ${IN} text)
set(body "// Generated from platform/core/trace_events.json; edit that file, not this one.\n")
string(APPEND body "#include \"platform/core/trace_events.h\"\n\nnamespace platform {\n")
string(APPEND body "const char kTraceEventsJson[] = R\"TRACE(${text})TRACE\";\n")
string(APPEND body "}  // namespace platform\n")
file(WRITE ${OUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})

// The trace's events and their fields are listed once, in trace_events.json
// beside this file: the program checks each line against that table (it is
// compiled in), and the tests' trace.py reads the same file.  A line that
// does not fit is still written, so that nothing is lost, and the program
// says on standard error what did not fit, which the tests look for.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

extern const char kTraceEventsJson[];  // generated from trace_events.json

// What does not fit the table in a line of this event with these fields;
// empty when all does.  An event that is only ever counted fits nothing.
std::string TraceMisfit(std::string_view event, const nlohmann::ordered_json& fields);
// Whether the table has the event, whether as lines or only counted.
bool TraceEventKnown(std::string_view event);

}  // namespace platform

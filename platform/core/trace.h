// What a real desktop did, as JSON lines in a file, for tests and for
// finding out why a roach did what it did there.
//
// Off unless the desktop's variable names a file: SKITTRAX_X11_TRACE on
// X11, SKITTRAX_WAYLAND_TRACE on Wayland.  Each line is one object with
// "event" and "t" (milliseconds since the start), then the event's fields.
// The events and their fields are listed, with what each means, in
// trace_events.json beside this file: every line is checked against that
// table (trace_events.h), and the tests read the same table.
//
// Lines go out whole, at the latest a quarter of a second after they were
// written and whenever the program is about to sleep for longer, so a test
// can follow them live without a system call for every step.  A test that
// needs to know that everything so far is in the file asks for a mark
// (SIGUSR1, taken only while tracing; see X11Desktop::answerMark).
//
// The variable with _COUNT after it (SKITTRAX_X11_TRACE_COUNT) names events (comma-separated, e.g.
// "draw,erased") that are counted instead of written: a line a step would cost a measure of the
// program's own cost as much as the step.  Their running totals go out as a count line at most once
// a second, when a total changed, and at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "platform/core/json_lines.h"

namespace platform {

class Trace {
public:
    // The variables each desktop reads.
    static constexpr char kX11Variable[] = "SKITTRAX_X11_TRACE";
    static constexpr char kWaylandVariable[] = "SKITTRAX_WAYLAND_TRACE";

    // Whether the variable asks for a trace.
    static bool Requested(const char* variable);
    // Null when the variable is unset or the file cannot be opened.
    static std::unique_ptr<Trace> FromEnvironment(const char* variable);
    explicit Trace(std::FILE* f);  // takes the file over
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Whether a line for this event is wanted; one that is only counted is
    // counted here.  Ask before building the line's fields.
    bool wants(const char* event);
    // Counts the event when it is one of the counted; returns whether it is.
    // An event that never gets a line of its own (wake) is only passed here.
    bool count(const char* event);
    void write(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    // Writes out what is buffered when it has waited long enough, or always.
    void flush(bool always = false);
    // Before the program sleeps until `deadline` (none: until an event),
    // on the desktop's clock: a sleep longer than a fifth of a second
    // flushes everything, so a test following the file does not wait on it.
    void beforeSleep(std::optional<std::uint32_t> deadline, std::uint32_t now);
    // A mark line, numbered, and everything before it flushed.
    void mark();

private:
    void writeCounts();
    void checkFits(const char* event, const nlohmann::ordered_json& fields);

    std::FILE* file_;
    JsonLinesWriter lines_;
    long long startMs_;
    long long flushedMs_ = 0;
    std::map<std::string, long, std::less<>> counts_;  // the counted events' totals
    bool countsChanged_ = false;
    long long countedMs_ = 0;
    long marks_ = 0;
    std::set<std::string, std::less<>> misfits_;  // events already reported as not fitting
};

}  // namespace platform

/*
 * Builds each trace line as a JSON object and hands it to a buffered line writer, or merely adds
 * to a total when the event is one of those counted. A caller asks wants() first, and that call
 * does the counting, so it belongs once before each write(). flush() decides when the buffer and
 * the totals go out; beforeSleep() and mark() force it when a reader would otherwise be left
 * waiting.
 */
#include "platform/core/trace.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/core/ticks.h"
#include "platform/core/trace_events.h"

namespace platform {

namespace {

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool Trace::Requested(const char* variable) {
    const char* path = std::getenv(variable);
    return path && *path;
}

std::unique_ptr<Trace> Trace::FromEnvironment(const char* variable) {
    if (!Requested(variable)) return nullptr;
    const char* path = std::getenv(variable);
    std::FILE* f = JsonLinesWriter::OpenUnbuffered(path);
    if (!f) {
        std::perror(path);
        return nullptr;
    }
    auto trace = std::make_unique<Trace>(f);
    const std::string countVariable = std::string(variable) + "_COUNT";
    if (const char* counted = std::getenv(countVariable.c_str())) {
        std::string_view names = counted;
        while (!names.empty()) {
            // Without a comma left, npos makes substr take the rest and the loop ends below.
            // "draw,,erased" gives two names, the empty one being passed over silently.
            std::size_t comma = names.find(',');
            std::string_view name = names.substr(0, comma);
            if (TraceEventKnown(name))
                trace->counts_.emplace(name, 0);
            else if (!name.empty())
                std::fprintf(stderr, "skittrax: %s: no event '%.*s' to count\n",
                             countVariable.c_str(), static_cast<int>(name.size()), name.data());
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
    }
    return trace;
}

Trace::Trace(std::FILE* f) : file_(f), lines_(f), startMs_(NowMs()) {}

Trace::~Trace() {
    writeCounts();
    lines_.flush();
    std::fclose(file_);
}

bool Trace::wants(const char* event) {
    return !count(event);
}

bool Trace::count(const char* event) {
    // The usual case of nothing counted returns before any lookup.
    if (counts_.empty()) return false;
    auto it = counts_.find(std::string_view(event));
    if (it == counts_.end()) return false;
    ++it->second;
    countsChanged_ = true;
    return true;
}

void Trace::writeCounts() {
    if (!countsChanged_) return;
    // With no change since the last totals nothing is written, so an idle program adds no count
    // lines.
    countsChanged_ = false;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [name, n] : counts_) fields[name] = n;
    write("count", std::move(fields));
}

// A line that does not fit the table is still written: it is the table or
// the caller that is wrong, and the line may be what shows how.
void Trace::checkFits(const char* event, const nlohmann::ordered_json& fields) {
    std::string why = TraceMisfit(event, fields);
    // The insert fails for an event already in the set, so standard error hears of each event
    // once, however many lines misfit.
    if (why.empty() || !misfits_.insert(event).second) return;
    std::fprintf(stderr, "skittrax: trace: %s (see the trace's table, trace_events.json)\n",
                 why.c_str());
}

void Trace::write(const char* event, nlohmann::ordered_json fields) {
    checkFits(event, fields);
    nlohmann::ordered_json line;
    line["event"] = event;
    // Taken from a steady clock, so a change of the system time does not disturb the differences
    // between lines.
    line["t"] = NowMs() - startMs_;
    for (auto& [key, value] : fields.items()) line[key] = value;
    lines_.write(line);
}

void Trace::flush(bool always) {
    constexpr long long kLatestMs = 250;
    long long now = NowMs();
    if (!always && now - flushedMs_ < kLatestMs) return;
    // Totals once a second are enough to tell a rate, and cost one write.
    if (now - countedMs_ >= 1000) {
        writeCounts();
        countedMs_ = now;
    }
    lines_.flush();
    flushedMs_ = now;
}

void Trace::beforeSleep(std::optional<std::uint32_t> deadline, std::uint32_t now) {
    // With now = 1000, a deadline of 1150 leaves 150 ms and an ordinary flush, while 1300 leaves
    // 300 ms and forces one. No deadline forces one as well.
    flush(!deadline || TickDiff(*deadline, now) > 200);
}

void Trace::mark() {
    write("mark", {{"n", ++marks_}});
    flush(true);
}

}  // namespace platform

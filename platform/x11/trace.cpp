/*
 * Writes events to the file named by the environment, one JSON object a line, each stamped with
 * the milliseconds since its Trace was built.
 */
#include "platform/x11/trace.h"

#include <chrono>
#include <cstdlib>

namespace platform::x11 {

namespace {

long long NowMs() {
    using namespace std::chrono;
    // The steady clock does not jump when the wall clock is set, so differences between stamps
    // stay meaningful.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<Trace> Trace::FromEnvironment() {
    const char* path = std::getenv("SKITTRAX_X11_TRACE");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::perror(path);
        return nullptr;
    }
    return std::make_unique<Trace>(f);
}

Trace::Trace(std::FILE* f) : file_(f), startMs_(NowMs()) {}

Trace::~Trace() {
    std::fclose(file_);
}

void Trace::write(const char* event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    line["event"] = event;
    line["t"] = NowMs() - startMs_;
    // Insertion order is kept, so event and t lead the line; a field of either name would replace
    // that value.
    for (auto& [key, value] : fields.items()) line[key] = value;
    std::fputs((line.dump() + "\n").c_str(), file_);
}

void Trace::flush(bool always) {
    constexpr long long kLatestMs = 250;
    long long now = NowMs();
    if (!always && now - flushedMs_ < kLatestMs) return;
    std::fflush(file_);
    flushedMs_ = now;
}

}  // namespace platform::x11

/*
 * Turns each event callback into a small JSON object and passes it to print, which adds the time,
 * writes the line and flushes it. The clock is read at print time, so the stamp is the moment of
 * writing.
 */
#include "platform/sim/json_events.h"

namespace platform::sim {

using nlohmann::ordered_json;

JsonEvents::JsonEvents(std::FILE* out, std::function<std::uint32_t()> clock)
    : out_(out), clock_(std::move(clock)) {}

// Builds a new object because ordered_json keeps insertion order: event first, then t, then the
// caller's fields as given. A caller's own "t" would replace the clock's value.
void JsonEvents::print(ordered_json j) {
    ordered_json line;
    line["event"] = j["event"];
    line["t"] = clock_();
    for (auto& [k, v] : j.items())
        if (k != "event") line[k] = v;
    out_.write(line);
    out_.flush();
}

void JsonEvents::beep() {
    print({{"event", "beep"}});
}

void JsonEvents::boxOpened(const std::string& caption, const std::string& text, UINT style) {
    print({{"event", "box-open"}, {"caption", caption}, {"text", text}, {"style", style}});
}

void JsonEvents::boxClosed(int result) {
    print({{"event", "box-close"}, {"result", result}});
}

void JsonEvents::dialogOpened(const std::string& templateName) {
    print({{"event", "dialog-open"}, {"template", templateName}});
}

void JsonEvents::dialogClosed(int result) {
    print({{"event", "dialog-close"}, {"result", result}});
}

// A failed write says so; a successful one keeps the event's original three fields.
void JsonEvents::iniWritten(const std::string& key, const std::string& value,
                            const std::string& error) {
    nlohmann::ordered_json j{{"event", "ini-write"}, {"key", key}, {"value", value}};
    if (!error.empty()) {
        j["ok"] = false;
        j["error"] = error;
    }
    print(std::move(j));
}

void JsonEvents::minimized(HWND hwnd) {
    // windowName may be unset; the field is then an empty string, so the line keeps its shape.
    print({{"event", "minimize"}, {"window", windowName ? windowName(hwnd) : std::string()}});
}

void JsonEvents::spriteDrawn(const std::string& icon, int x, int y) {
    if (!traceDraws) return;
    print({{"event", "draw"}, {"icon", icon}, {"x", x}, {"y", y}});
}

}  // namespace platform::sim

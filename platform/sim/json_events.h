// Prints the layer's events as one JSON object a line, each with its event
// name and the virtual time in milliseconds.  Each line is flushed as it is
// printed: the scenario driver's output and the playground's trace are read
// while the program runs.
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/events.h"
#include "platform/core/json_lines.h"

namespace platform::sim {

class JsonEvents : public EventSink {
public:
    JsonEvents(std::FILE* out, std::function<std::uint32_t()> clock);

    void print(nlohmann::ordered_json j);  // adds "t" after "event"
    void beep() override;
    void boxOpened(const std::string& caption, const std::string& text, UINT style) override;
    void boxClosed(int result) override;
    void dialogOpened(const std::string& templateName) override;
    void dialogClosed(int result) override;
    void iniWritten(const std::string& key, const std::string& value,
                    const std::string& error) override;
    void minimized(HWND) override;
    // A sprite drawn on the desktop, printed while traceDraws is on.
    void spriteDrawn(const std::string& icon, int x, int y);

    bool traceDraws = false;
    std::function<std::string(HWND)> windowName;

private:
    JsonLinesWriter out_;
    std::function<std::uint32_t()> clock_;
};

}  // namespace platform::sim

#include "platform/sim/playground_trace.h"

#include <cstdlib>

#include "platform/core/internal.h"
#include "platform/sim/dialog_driver.h"

namespace platform::sim {

using nlohmann::ordered_json;

std::unique_ptr<PlaygroundTrace> PlaygroundTrace::FromEnvironment(
    std::function<std::uint32_t()> clock) {
    const char* path = std::getenv("SKITTRAX_PLAYGROUND_TRACE");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::fprintf(stderr, "skittrax: cannot write the trace '%s'\n", path);
        return nullptr;
    }
    return std::make_unique<PlaygroundTrace>(f, std::move(clock));
}

PlaygroundTrace::PlaygroundTrace(std::FILE* file, std::function<std::uint32_t()> clock)
    : file_(file), events_(file, std::move(clock)) {
    events_.windowName = [](HWND h) {
        Window* w = ctx().find(h);
        return w ? (w->title.empty() ? w->className : w->title) : std::string();
    };
}

PlaygroundTrace::~PlaygroundTrace() {
    std::fclose(file_);
}

void PlaygroundTrace::write(const char* event, ordered_json fields) {
    ordered_json j;
    j["event"] = event;
    for (auto& [k, v] : fields.items()) j[k] = v;
    events_.print(std::move(j));
}

static ordered_json RectJson(const gfx::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

void PlaygroundTrace::dump(const ProgramInfo& program) {
    Context& c = ctx();
    ordered_json j;
    j["event"] = "dump";
    if (program.dumpState) {
        ordered_json own = program.dumpState();
        for (auto& [k, v] : own.items()) j[k] = v;
        if (j.contains("slots"))
            for (auto& slot : j["slots"]) slot.erase("hwnd");
    }
    ordered_json windows = ordered_json::array();
    for (HWND t : c.topLevel) {
        const Window& w = c.get(t);
        windows.push_back({{"name", w.title},
                           {"class", w.className},
                           {"rect", RectJson(w.rect)},
                           {"visible", w.visible},
                           {"iconic", w.iconic}});
    }
    j["windows"] = windows;
    ordered_json boxes = ordered_json::array();
    for (const OpenBox* b : c.openBoxes)
        boxes.push_back({{"caption", b->caption}, {"text", b->text}, {"style", b->style}});
    j["boxes"] = boxes;
    j["dialog"] = DialogDump();
    events_.print(std::move(j));
}

}  // namespace platform::sim

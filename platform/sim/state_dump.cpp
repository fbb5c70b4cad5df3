#include "platform/sim/state_dump.h"

#include "platform/core/internal.h"
#include "platform/core/profile.h"
#include "platform/sim/dialog_driver.h"

namespace platform::sim {

using nlohmann::ordered_json;

namespace {

ordered_json RectJson(const gfx::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// A slot's roach window and its armed timers, in place of its handle.
void DescribeSlotWindows(ordered_json& slots) {
    Context& c = ctx();
    for (auto& slot : slots) {
        HWND h = slot.value("hwnd", 0);
        slot.erase("hwnd");
        Window* w = c.find(h);
        if (w)
            slot["window"] = {{"rect", RectJson(w->rect)},
                              {"visible", static_cast<bool>(IsWindowVisible(h))}};
        else
            slot["window"] = nullptr;
        ordered_json timers = ordered_json::object();
        for (const Timer& t : c.timers)
            if (h && t.hwnd == h) timers[std::to_string(t.id)] = t.interval;
        slot["timers"] = timers;
    }
}

}  // namespace

ordered_json StateDump(const ProgramInfo& program, const std::string& iniPath) {
    Context& c = ctx();
    ordered_json j;
    j["event"] = "dump";
    if (program.dumpState) {
        ordered_json own = program.dumpState();
        for (auto& [k, v] : own.items()) j[k] = v;
    }
    if (j.contains("slots")) DescribeSlotWindows(j["slots"]);
    ordered_json boxes = ordered_json::array();
    for (const OpenBox* b : c.openBoxes)
        boxes.push_back({{"caption", b->caption}, {"text", b->text}, {"style", b->style}});
    j["boxes"] = boxes;
    j["dialog"] = DialogDump();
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
    j["desktopOwnProc"] = c.get(c.desktopWindow).proc == c.desktopOwnProc;
    j["procedures"] = c.procedures.size();  // cookies alive: a leak shows as growth
    // Read as the program reads it: a FIFO or a link to a device must not hang or flood us.
    j["ini"] = profile::ReadProfileText(iniPath).value_or("");
    return j;
}

}  // namespace platform::sim

#include "platform/core/session.h"

#include <vector>

#include "platform/core/internal.h"

namespace platform {

void InstallDesktopWindow(Context& c) {
    ContextScope scope(c);
    auto w = std::make_unique<Window>();
    HWND h = c.newHandle(c.nextWindow, 0x20);
    w->handle = h;
    w->setClassName("#32769");
    w->proc = RegisterProcedure(&DesktopProc);
    c.desktopOwnProc = w->proc;
    w->rect = {0, 0, c.desktop.screenWidth(), c.desktop.screenHeight()};
    w->visible = true;
    c.windows[h] = std::move(w);
    c.desktopWindow = h;
    AddUpdate(h, gfx::Region(c.windows[h]->rect), true);
    PaintDesktopNow();
}

int RunProgram(ProgramEntry entry, HINSTANCE instance, HINSTANCE previous,
               const std::string& commandLine) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    int code = entry(instance, previous, line.data(), SW_SHOWNORMAL);
    Context& c = ctx();
    if (!previous) {
        // The program has ended: whatever it left behind goes now, and a
        // quit request it posted on the way out has been answered.
        std::vector<HWND> left;
        for (HWND t : c.topLevel)
            if (!c.get(t).foreign && c.get(t).instance == instance) left.push_back(t);
        for (HWND h : left) DestroyWindow(h);
        c.quitPosted = false;
        c.queue.clear();
        // Whatever the program drew on the desktop goes with it.
        AddUpdate(c.desktopWindow, gfx::Region(c.get(c.desktopWindow).rect), true);
        PaintDesktopNow();
    }
    return code;
}

}  // namespace platform

std::int64_t CurrentTimeSeconds() {
    return platform::ctx().desktop.timeSeconds();
}

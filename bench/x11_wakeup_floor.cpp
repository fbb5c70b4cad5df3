// The least CPU a wake-up of an X client costs on this machine: a client
// that does nothing but sleep until its next tick, read what the server
// sent, copy two 32 x 32 pictures into a window and flush.  Any program
// that moves sprites on a timer pays at least this per wake-up, whatever it
// draws; bench/x11_cost.sh sets it beside the roaches' steps per wake-up.
//
// Usage: x11_wakeup_floor [WAKEUPS] [TICK_MS]   (200, 50; uses $DISPLAY)
// Prints the CPU microseconds per wake-up, nothing else.
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    int wakeups = argc > 1 ? std::stoi(argv[1]) : 200;
    int tickMs = argc > 2 ? std::stoi(argv[2]) : 50;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_wakeup_floor: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(d);
    Window w = XCreateSimpleWindow(d, root, 0, 0, 128, 128, 0, 0, 0);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    Pixmap picture =
        XCreatePixmap(d, w, 32, 32, static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
    // No GraphicsExpose/NoExpose back for each copy: with them on, every
    // copy sends an event, the poll below finds it at once and never sleeps,
    // and what is measured is a busy loop, not a wake-up.
    XGCValues values{};
    values.graphics_exposures = False;
    GC gc = XCreateGC(d, w, GCGraphicsExposures, &values);
    XSync(d, False);

    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    double start = CpuSeconds();
    for (int i = 0; i < wakeups; ++i) {
        poll(&fd, 1, tickMs);
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
        }
        XCopyArea(d, picture, w, gc, 0, 0, 32, 32, i % 96, 8);
        XCopyArea(d, picture, w, gc, 0, 0, 32, 32, 8, i % 96);
        XFlush(d);
    }
    double spent = CpuSeconds() - start;
    std::printf("%.1f\n", spent / wakeups * 1e6);

    XFreeGC(d, gc);
    XFreePixmap(d, picture);
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return 0;
}

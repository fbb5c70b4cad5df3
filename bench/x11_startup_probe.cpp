// The other side of bench/x11_startup.sh: another X client on the display.
//
//   x11_startup_probe windows N   show N small windows until killed; prints
//                                 "ready" once the server has them all
//   x11_startup_probe stall       make round trips until killed (SIGTERM),
//                                 then print the longest one in ms: how long
//                                 the server kept other clients waiting,
//                                 as while another client holds it grabbed
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t stop = 0;

int Windows(Display* d, int n) {
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    for (int i = 0; i < n; ++i) {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), (i * 7) % (sw - 20),
                                       (i * 13) % (sh - 20), 16, 16, 0, 0, 0);
        XStoreName(d, w, "Crowd");
        XMapWindow(d, w);
    }
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stop) pause();
    return 0;
}

int Stall(Display* d) {
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stop) {
        auto t = Clock::now();
        XSync(d, False);
        longest = std::max(longest, Clock::now() - t);
    }
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(longest).count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, [](int) { stop = 1; });
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    if (argc == 3 && !std::strcmp(argv[1], "windows")) return Windows(d, std::atoi(argv[2]));
    if (argc == 2 && !std::strcmp(argv[1], "stall")) return Stall(d);
    std::fprintf(stderr, "usage: x11_startup_probe windows N | stall\n");
    return 2;
}

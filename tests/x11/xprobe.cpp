// xprobe: a small X client for the X11 tests, to set up a screen and read
// what it shows.
//
//   xprobe root-bg RRGGBB               paint the root window one colour
//   xprobe window NAME X Y W H RRGGBB [TYPE]
//                                       show a solid window of class NAME and
//                                       keep it painted until killed; prints
//                                       its id once it is mapped.  TYPE is an
//                                       EWMH window type: desktop, dock, normal
//   xprobe lower ID                     put a window at the bottom of the stack
//   xprobe count X Y W H RRGGBB         print how many pixels of that screen
//                                       area (its part on the screen) are
//                                       NOT of that colour
//   xprobe outside X Y W H [X Y W H] RRGGBB
//                                       the same over the whole screen less that
//                                       area, or those two (0 0 0 0: none)
//   xprobe screen W H                   resize the screen (RandR; no larger than
//                                       the server started with)
//   xprobe owner SELECTION              exit 0 when someone owns that selection
//   xprobe hold SELECTION               own that selection and answer nothing
//                                       until killed; prints the owner's id
//   xprobe hidden-tray SELECTION        a system tray that is never seen: owns
//                                       that selection and embeds every icon
//                                       that asks to dock in a window it never
//                                       maps; prints the owner's id
//   xprobe band-tray SELECTION H        a system tray whose panel, top right, is
//                                       64 x H: it embeds every icon at the
//                                       icon's own size in the panel's middle,
//                                       showing only what the panel shows of
//                                       it; prints the owner's id
//   xprobe shot FILE.png                write the whole screen as a PNG
//   xprobe pixel X Y                    print the colour of a screen pixel, RRGGBB
//   xprobe destroy ID | unmap ID        destroy or unmap someone else's window
//   xprobe forge-configure ID X Y       send the window a ConfigureNotify of
//                                       our making that puts it at X Y
//   xprobe forge-tray N                 announce a system tray N times, 100 ms
//                                       apart, naming a window that does not
//                                       own _NET_SYSTEM_TRAY_S0
//   xprobe owner-id SELECTION           print the selection's owner (0: none)
//   xprobe windows N                    show N small mapped windows until killed;
//                                       prints "ready" once all are made
//   xprobe transient-cycle N X Y W H RRGGBB
//                                       show N solid windows side by side from
//                                       X Y, each W H, each WM_TRANSIENT_FOR
//                                       the next and the last the first (a
//                                       buggy client's loop); prints their ids
//                                       once all are mapped, keeps them until
//                                       killed
//
// The screen is read from the root window with IncludeInferiors, which is
// what a person sees, compositing manager or not.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "xprobe: %s\n", why.c_str());
    std::exit(2);
}

unsigned long Rgb(const char* hex) {
    char* end = nullptr;
    unsigned long v = std::strtoul(hex, &end, 16);
    if (!end || *end || std::strlen(hex) != 6) Die(std::string("not a colour: ") + hex);
    return v;
}

int Int(const char* s) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end) Die(std::string("not a number: ") + s);
    return static_cast<int>(v);
}

unsigned long PixelOf(Display* d, unsigned long rgb) {
    XColor c{};
    c.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    c.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    c.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    if (!XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c)) Die("cannot allocate colour");
    return c.pixel;
}

// The screen area as 0xRRGGBB values, row by row.
std::vector<unsigned long> Grab(Display* d, int x, int y, int w, int h) {
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) Die("cannot read the screen");
    std::vector<unsigned long> out;
    out.reserve(static_cast<size_t>(w) * h);
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    auto channel = [](unsigned long p, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        unsigned long value = (p >> shift) & mask;
        return mask == 0xFF ? value : value * 255 / (mask ? mask : 1);
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned long p = XGetPixel(img, i, j);
            out.push_back(channel(p, v->red_mask) << 16 | channel(p, v->green_mask) << 8 |
                          channel(p, v->blue_mask));
        }
    XDestroyImage(img);
    return out;
}

int RootBg(Display* d, char** argv) {
    XSetWindowBackground(d, DefaultRootWindow(d), PixelOf(d, Rgb(argv[0])));
    XClearWindow(d, DefaultRootWindow(d));
    XSync(d, False);
    return 0;
}

int SolidWindow(Display* d, char** argv, const char* type) {
    int x = Int(argv[1]), y = Int(argv[2]), w = Int(argv[3]), h = Int(argv[4]);
    XSetWindowAttributes a{};
    a.background_pixel = PixelOf(d, Rgb(argv[5]));
    a.event_mask = ExposureMask | StructureNotifyMask;
    Window win = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                               static_cast<unsigned>(h), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixel | CWEventMask, &a);
    XClassHint cls{argv[0], argv[0]};
    XSetClassHint(d, win, &cls);
    XStoreName(d, win, argv[0]);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x, size.y = y, size.width = w, size.height = h;
    XSetWMNormalHints(d, win, &size);
    if (type) {
        std::string name = std::string("_NET_WM_WINDOW_TYPE_") + type;
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Atom value = XInternAtom(d, name.c_str(), False);
        XChangeProperty(d, win, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    }
    XMapWindow(d, win);
    std::signal(SIGTERM, [](int) { _exit(0); });  // the window goes with the connection
    bool told = false;
    for (int tick = 1;; ++tick) {
        // A window manager still starting up can drop a map request: ask again.
        if (!told && tick % 50 == 0) XMapWindow(d, win);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !told) {
                std::printf("0x%lx\n", win);
                std::fflush(stdout);
                told = true;
            }
        }
        usleep(20000);
    }
}

int TypedWindow(Display* d, char** argv) {
    return SolidWindow(d, argv, argv[6]);
}
int PlainWindow(Display* d, char** argv) {
    return SolidWindow(d, argv, nullptr);
}

int Lower(Display* d, char** argv) {
    XLowerWindow(d, static_cast<Window>(std::strtoul(argv[0], nullptr, 0)));
    XSync(d, False);
    return 0;
}

int Count(Display* d, char** argv) {
    int x = Int(argv[0]), y = Int(argv[1]), w = Int(argv[2]), h = Int(argv[3]);
    unsigned long want = Rgb(argv[4]);
    // Only the part on the screen: a sprite may stand partly past an edge.
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + w, sw), bottom = std::min(y + h, sh);
    long n = 0;
    if (left < right && top < bottom)
        for (unsigned long p : Grab(d, left, top, right - left, bottom - top)) n += p != want;
    std::printf("%ld\n", n);
    return 0;
}

int Pixel(Display* d, char** argv) {
    std::printf("%06lx\n", Grab(d, Int(argv[0]), Int(argv[1]), 1, 1).front());
    return 0;
}

// Over the whole screen less one or two areas (the second: our own icon).
int Outside(Display* d, char** argv, int areas) {
    int a[2][4] = {};
    for (int k = 0; k < areas; ++k)
        for (int i = 0; i < 4; ++i) a[k][i] = Int(argv[k * 4 + i]);
    unsigned long want = Rgb(argv[areas * 4]);
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    std::vector<unsigned long> px = Grab(d, 0, 0, sw, sh);
    long n = 0;
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i) {
            bool skipped = false;
            for (int k = 0; k < areas; ++k)
                skipped = skipped || (i >= a[k][0] && i < a[k][0] + a[k][2] && j >= a[k][1] &&
                                      j < a[k][1] + a[k][3]);
            n += !skipped && px[static_cast<size_t>(j) * sw + i] != want;
        }
    std::printf("%ld\n", n);
    return 0;
}
int OutsideOne(Display* d, char** argv) {
    return Outside(d, argv, 1);
}
int OutsideTwo(Display* d, char** argv) {
    return Outside(d, argv, 2);
}

int ResizeScreen(Display* d, char** argv) {
    int w = Int(argv[0]), h = Int(argv[1]);
    Window root = DefaultRootWindow(d);
    // A screen cannot shrink below what a CRTC shows: switch those off first.
    XRRScreenResources* res = XRRGetScreenResources(d, root);
    for (int i = 0; res && i < res->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, res, res->crtcs[i]);
        if (crtc && crtc->mode != None &&
            (crtc->x + static_cast<int>(crtc->width) > w ||
             crtc->y + static_cast<int>(crtc->height) > h))
            XRRSetCrtcConfig(d, res, res->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                             0);
        if (crtc) XRRFreeCrtcInfo(crtc);
    }
    if (res) XRRFreeScreenResources(res);
    // 96 dots per inch, as good a size in millimetres as any for a virtual screen.
    XRRSetScreenSize(d, root, w, h, w * 254 / 960, h * 254 / 960);
    XSync(d, False);
    return 0;
}

int Owner(Display* d, char** argv) {
    return XGetSelectionOwner(d, XInternAtom(d, argv[0], False)) != None ? 0 : 1;
}

// Takes the named selection with a window of its own; prints the window's id.
Window TakeSelection(Display* d, const char* name) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, name, False), w, CurrentTime);
    XSync(d, False);
    std::printf("%lu\n", w);
    std::fflush(stdout);
    return w;
}

// Takes a selection and keeps it, answering nothing, until killed: a tray
// that never docks anything.
int Hold(Display* d, char** argv) {
    TakeSelection(d, argv[0]);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

// A tray that docks every icon in a panel it never shows.
// A tray that embeds every icon that asks to dock into its panel, at the
// icon's own size and in the panel's middle, and maps it; the panel is
// mapped only when `height` is given, then that high, top right.
int EmbeddingTray(Display* d, const char* selection, int height) {
    const int screenWidth = DisplayWidth(d, DefaultScreen(d));
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = PixelOf(d, 0xc0c0c0);
    Window panel = XCreateWindow(d, DefaultRootWindow(d), height ? screenWidth - 64 : 0, 0, 64,
                                 height ? static_cast<unsigned>(height) : 64, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    if (height) XMapWindow(d, panel);
    Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    Atom xembed = XInternAtom(d, "_XEMBED", False);
    TakeSelection(d, selection);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != 0)
            continue;  // only SYSTEM_TRAY_REQUEST_DOCK
        Window icon = static_cast<Window>(e.xclient.data.l[2]);
        Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(d, icon, &root, &x, &y, &w, &h, &border, &depth);
        if (height)
            XReparentWindow(d, icon, panel, (64 - static_cast<int>(w)) / 2,
                            (height - static_cast<int>(h)) / 2);
        else
            XReparentWindow(d, icon, panel, 0, 0);
        XMapWindow(d, icon);
        XEvent notify{};
        notify.xclient.type = ClientMessage;
        notify.xclient.window = icon;
        notify.xclient.message_type = xembed;
        notify.xclient.format = 32;
        notify.xclient.data.l[0] = CurrentTime;
        notify.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
        notify.xclient.data.l[3] = static_cast<long>(panel);
        XSendEvent(d, icon, False, NoEventMask, &notify);
        XFlush(d);
    }
}

int HiddenTray(Display* d, char** argv) {
    return EmbeddingTray(d, argv[0], 0);
}

int BandTray(Display* d, char** argv) {
    return EmbeddingTray(d, argv[0], Int(argv[1]));
}

Window IdOf(const char* s) {
    char* end = nullptr;
    unsigned long v = std::strtoul(s, &end, 0);
    if (!end || *end || !v) Die(std::string("not a window: ") + s);
    return static_cast<Window>(v);
}

int Destroy(Display* d, char** argv) {
    XDestroyWindow(d, IdOf(argv[0]));
    XSync(d, False);
    return 0;
}

int Unmap(Display* d, char** argv) {
    XUnmapWindow(d, IdOf(argv[0]));
    XSync(d, False);
    return 0;
}

int ForgeConfigure(Display* d, char** argv) {
    Window w = IdOf(argv[0]);
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = w;
    e.xconfigure.window = w;
    e.xconfigure.x = Int(argv[1]);
    e.xconfigure.y = Int(argv[2]);
    e.xconfigure.width = 32;
    e.xconfigure.height = 32;
    XSendEvent(d, w, False, StructureNotifyMask, &e);
    XSync(d, False);
    return 0;
}

int ForgeTray(Display* d, char** argv) {
    Window fake = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    for (int i = 0, n = Int(argv[0]); i < n; ++i) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = DefaultRootWindow(d);
        e.xclient.message_type = XInternAtom(d, "MANAGER", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = static_cast<long>(selection);
        e.xclient.data.l[2] = static_cast<long>(fake);
        XSendEvent(d, DefaultRootWindow(d), False, StructureNotifyMask, &e);
        XSync(d, False);
        usleep(100000);
    }
    return 0;
}

int OwnerId(Display* d, char** argv) {
    std::printf("0x%lx\n", XGetSelectionOwner(d, XInternAtom(d, argv[0], False)));
    return 0;
}

int Windows(Display* d, char** argv) {
    int n = Int(argv[0]);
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
    std::signal(SIGTERM, [](int) { _exit(0); });
    for (;;) pause();
}

int TransientCycle(Display* d, char** argv) {
    int n = Int(argv[0]), x = Int(argv[1]), y = Int(argv[2]), w = Int(argv[3]), h = Int(argv[4]);
    if (n < 1) Die("no windows to show");
    XSetWindowAttributes a{};
    a.background_pixel = PixelOf(d, Rgb(argv[5]));
    a.event_mask = StructureNotifyMask;
    std::vector<Window> wins;
    for (int i = 0; i < n; ++i)
        wins.push_back(XCreateWindow(d, DefaultRootWindow(d), x + i * (w + 10), y,
                                     static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixel | CWEventMask, &a));
    for (int i = 0; i < n; ++i) {
        XSetTransientForHint(d, wins[i], wins[(i + 1) % n]);
        XStoreName(d, wins[i], "Cycle");
        XMapWindow(d, wins[i]);
    }
    std::signal(SIGTERM, [](int) { _exit(0); });
    int mapped = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && ++mapped == n) {
            for (Window win : wins) std::printf("0x%lx\n", win);
            std::fflush(stdout);
        }
    }
}

int Shot(Display* d, char** argv) {
    int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    std::vector<unsigned long> px = Grab(d, 0, 0, w, h);
    std::FILE* f = std::fopen(argv[0], "wb");
    if (!f) Die(std::string("cannot write ") + argv[0]);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<unsigned>(w), static_cast<unsigned>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            unsigned long p = px[static_cast<size_t>(j) * w + i];
            row[i * 3] = (p >> 16) & 0xFF, row[i * 3 + 1] = (p >> 8) & 0xFF,
                    row[i * 3 + 2] = p & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Die("usage: xprobe root-bg|window|count|shot ...");
    std::string cmd = argv[1];
    struct {
        const char* name;
        int args;
        int (*run)(Display*, char**);
    } const commands[] = {{"root-bg", 1, RootBg},
                          {"window", 6, PlainWindow},
                          {"window", 7, TypedWindow},
                          {"lower", 1, Lower},
                          {"count", 5, Count},
                          {"outside", 5, OutsideOne},
                          {"outside", 9, OutsideTwo},
                          {"owner", 1, Owner},
                          {"hold", 1, Hold},
                          {"hidden-tray", 1, HiddenTray},
                          {"band-tray", 2, BandTray},
                          {"screen", 2, ResizeScreen},
                          {"shot", 1, Shot},
                          {"pixel", 2, Pixel},
                          {"transient-cycle", 6, TransientCycle},
                          {"destroy", 1, Destroy},
                          {"unmap", 1, Unmap},
                          {"forge-configure", 3, ForgeConfigure},
                          {"forge-tray", 1, ForgeTray},
                          {"owner-id", 1, OwnerId},
                          {"windows", 1, Windows}};
    for (const auto& c : commands) {
        if (cmd != c.name || argc - 2 != c.args) continue;
        Display* d = XOpenDisplay(nullptr);
        if (!d) Die("cannot open the display");
        int r = c.run(d, argv + 2);
        XCloseDisplay(d);
        return r;
    }
    Die("unknown command or wrong arguments: " + cmd);
}

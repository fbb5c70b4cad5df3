/*
 * Shows a palette-index screen in a fixed-size X window and sends only what changed. present
 * compares the screen with shown_, the indices sent last, and passes each band of changed rows to
 * send, which updates shown_, then the pixmap, then the window. expose repairs the window from the
 * pixmap alone, without needing the screen. shown_ is unscaled, while the pixmap, the window and
 * expose's arguments are in pixels n_ times as fine.
 */
#include "platform/x11/playground_window.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace platform::x11 {

namespace {

// StructureNotifyMask brings DestroyNotify. ClientMessage and MappingNotify need no bit, as X
// delivers them whatever the mask.
constexpr long kEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;

}  // namespace

// shown_ starts as 0xFF, none of the sixteen colour indices, so the first present finds every
// coloured pixel changed and sends it.
PlaygroundWindow::PlaygroundWindow(Connection& conn, int width, int height,
                                   const std::string& title, Scale scale)
    : conn_(conn),
      dpy_(conn.display()),
      width_(width),
      height_(height),
      n_(scale.factor()),
      writer_(conn),
      shown_(static_cast<size_t>(width) * height, 0xFF) {
    // Checked before the window, GC and pixmap exist, because the destructor that releases them
    // does not run when the constructor throws.
    if (!writer_.allColours())
        throw std::runtime_error("the display has no room for the playground's 16 colours");
    int screen = conn.screen();
    XSetWindowAttributes a{};
    a.background_pixel = writer_.pixel(gfx::DarkCyan);
    a.border_pixel = writer_.pixel(gfx::Black);
    a.colormap = DefaultColormap(dpy_, screen);
    a.event_mask = kEvents;
    window_ = XCreateWindow(dpy_, conn.root(), 0, 0, static_cast<unsigned>(width * n_),
                            static_cast<unsigned>(height * n_), 0, DefaultDepth(dpy_, screen),
                            InputOutput, DefaultVisual(dpy_, screen),
                            CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
    gc_ = XCreateGC(dpy_, window_, 0, nullptr);
    shownPixmap_ = XCreatePixmap(dpy_, window_, static_cast<unsigned>(width * n_),
                                 static_cast<unsigned>(height * n_),
                                 static_cast<unsigned>(DefaultDepth(dpy_, screen)));
    // A new pixmap's contents are undefined; filling it lets an expose that comes before the first
    // present copy the background colour.
    XSetForeground(dpy_, gc_, writer_.pixel(gfx::DarkCyan));
    XFillRectangle(dpy_, shownPixmap_, gc_, 0, 0, static_cast<unsigned>(width * n_),
                   static_cast<unsigned>(height * n_));
    setProperties(title);
    XMapWindow(dpy_, window_);
    XFlush(dpy_);
}

PlaygroundWindow::~PlaygroundWindow() {
    if (gc_) XFreeGC(dpy_, gc_);  // also Xlib's own memory: needed even when the server has gone
    if (!conn_.alive()) return;
    if (shownPixmap_) XFreePixmap(dpy_, shownPixmap_);
    if (window_) XDestroyWindow(dpy_, window_);
    XFlush(dpy_);
}

void PlaygroundWindow::setProperties(const std::string& title) {
    XTextProperty name{};
    char* text = const_cast<char*>(title.c_str());
    XStringListToTextProperty(&text, 1, &name);
    std::unique_ptr<XSizeHints, XFreeDeleter> size(XAllocSizeHints());
    // Equal minimum and maximum ask the window manager for a fixed size: 640x480 at scale 2 gives
    // 1280x960.
    size->flags = PMinSize | PMaxSize | PBaseSize;
    size->min_width = size->max_width = size->base_width = width_ * n_;
    size->min_height = size->max_height = size->base_height = height_ * n_;
    std::unique_ptr<XWMHints, XFreeDeleter> wm(XAllocWMHints());
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    std::unique_ptr<XClassHint, XFreeDeleter> cls(XAllocClassHint());
    cls->res_name = const_cast<char*>("skittrax");
    cls->res_class = const_cast<char*>("SkitTrax");
    XSetWMProperties(dpy_, window_, &name, &name, nullptr, 0, size.get(), wm.get(), cls.get());
    XFree(name.value);
    XChangeProperty(dpy_, window_, conn_.atoms().netWmName, conn_.atoms().utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, so the pid must
    // be widened first.
    long pid = getpid();
    XChangeProperty(dpy_, window_, conn_.atoms().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    wmProtocols_ = conn_.intern("WM_PROTOCOLS");
    wmDelete_ = conn_.intern("WM_DELETE_WINDOW");
    // Without this protocol a window manager closes the window by cutting the client off, and no
    // delete request would arrive.
    XSetWMProtocols(dpy_, window_, &wmDelete_, 1);
}

bool PlaygroundWindow::isDeleteRequest(const XClientMessageEvent& e) const {
    return e.window == window_ && e.message_type == wmProtocols_ && e.format == 32 &&
           static_cast<Atom>(e.data.l[0]) == wmDelete_;
}

// The area's pixels become the pixmap's, each as an n x n block, and are
// shown.
void PlaygroundWindow::send(const gfx::Surface& screen, const gfx::Rect& area) {
    // shown_ is updated even when the window is gone; otherwise the same area would count as
    // changed at each present.
    for (int y = area.top; y < area.bottom; ++y)
        screen.readRow(area.left, y, area.width(),
                       shown_.data() + static_cast<size_t>(y) * width_ + area.left);
    if (!window_ || !conn_.alive()) return;
    writer_.put(shownPixmap_, gc_, screen, area, area.left * n_, area.top * n_, gfx::Black, n_);
    XCopyArea(dpy_, shownPixmap_, window_, gc_, area.left * n_, area.top * n_,
              static_cast<unsigned>(area.width() * n_), static_cast<unsigned>(area.height() * n_),
              area.left * n_, area.top * n_);
}

long PlaygroundWindow::present(const gfx::Surface& screen) {
    // The comparison below indexes both buffers with width_ and height_, so a screen of another
    // size must not reach it.
    if (screen.width() != width_ || screen.height() != height_) return 0;
    const std::uint8_t* now = screen.pixels().data();
    long sent = 0;
    int y = 0;
    while (y < height_) {
        // A band of changed rows, and the columns that changed in any of them.
        int top = y, left = width_, right = 0;
        // If row 4 differs in columns 2 to 4, row 5 in 6 to 7 and row 6 not at all, the band is
        // columns 2 to 7 of rows 4 and 5, 12 pixels.
        for (; y < height_; ++y) {
            const std::uint8_t* a = now + static_cast<size_t>(y) * width_;
            const std::uint8_t* b = shown_.data() + static_cast<size_t>(y) * width_;
            int l = 0, r = width_;
            while (l < r && a[l] == b[l]) ++l;
            // An unchanged row closes the band. Past this test column l differs, so the scan from
            // the right stops there at the latest.
            if (l == r) break;
            while (a[r - 1] == b[r - 1]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
        // No row joined the band, so y has not moved; stepping over the unchanged row keeps the
        // outer loop advancing.
        if (y == top) {
            ++y;
            continue;
        }
        send(screen, {left, top, right, y});
        sent += static_cast<long>(right - left) * (y - top);
    }
    if (sent && conn_.alive()) XFlush(dpy_);
    return sent;
}

void PlaygroundWindow::expose(int x, int y, int width, int height) {
    if (!window_ || !conn_.alive()) return;
    // The far edges are taken before x and y are clamped: x -5 with width 20 ends at 15, so 15
    // columns are copied from 0.
    int right = std::min(width_ * n_, x + width), bottom = std::min(height_ * n_, y + height);
    x = std::max(0, x);
    y = std::max(0, y);
    if (right <= x || bottom <= y) return;
    XCopyArea(dpy_, shownPixmap_, window_, gc_, x, y, static_cast<unsigned>(right - x),
              static_cast<unsigned>(bottom - y), x, y);
}

}  // namespace platform::x11

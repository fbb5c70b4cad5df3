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

constexpr long kEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;

constexpr int kNativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

PlaygroundWindow::PlaygroundWindow(Connection& conn, int width, int height,
                                   const std::string& title, Scale scale)
    : conn_(conn),
      dpy_(conn.display()),
      width_(width),
      height_(height),
      n_(scale.factor()),
      shown_(static_cast<size_t>(width) * height, 0xFF) {
    allocateColours();
    makeImage();
    int screen = conn.screen();
    XSetWindowAttributes a{};
    a.background_pixel = pixel_[gfx::DarkCyan];
    a.border_pixel = pixel_[gfx::Black];
    a.colormap = DefaultColormap(dpy_, screen);
    a.event_mask = kEvents;
    window_ = XCreateWindow(dpy_, conn.root(), 0, 0, static_cast<unsigned>(width * n_),
                            static_cast<unsigned>(height * n_), 0, DefaultDepth(dpy_, screen),
                            InputOutput, DefaultVisual(dpy_, screen),
                            CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
    gc_ = XCreateGC(dpy_, window_, 0, nullptr);
    setProperties(title);
    XMapWindow(dpy_, window_);
    XFlush(dpy_);
}

PlaygroundWindow::~PlaygroundWindow() {
    if (image_) {
        image_->data = nullptr;  // the pixels are ours, not Xlib's
        XDestroyImage(image_);
    }
    if (!conn_.alive()) return;
    if (gc_) XFreeGC(dpy_, gc_);
    if (window_) XDestroyWindow(dpy_, window_);
    if (!allocated_.empty())
        XFreeColors(dpy_, DefaultColormap(dpy_, conn_.screen()), allocated_.data(),
                    static_cast<int>(allocated_.size()), 0);
    XFlush(dpy_);
}

// XAllocColor gives the exact pixel on a TrueColor visual and allocates a
// cell on a PseudoColor one; only a full colormap refuses.
void PlaygroundWindow::allocateColours() {
    Colormap map = DefaultColormap(dpy_, conn_.screen());
    for (int i = 0; i < 16; ++i) {
        gfx::Rgb rgb = gfx::palette()[static_cast<size_t>(i)];
        XColor c{};
        c.red = static_cast<unsigned short>(rgb.r * 257);
        c.green = static_cast<unsigned short>(rgb.g * 257);
        c.blue = static_cast<unsigned short>(rgb.b * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        if (!XAllocColor(dpy_, map, &c))
            throw std::runtime_error("the display has no room for the playground's 16 colours");
        pixel_[static_cast<size_t>(i)] = c.pixel;
        allocated_.push_back(c.pixel);
    }
}

void PlaygroundWindow::makeImage() {
    int screen = conn_.screen();
    image_ = XCreateImage(dpy_, DefaultVisual(dpy_, screen),
                          static_cast<unsigned>(DefaultDepth(dpy_, screen)), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(width_ * n_), static_cast<unsigned>(height_ * n_),
                          32, 0);
    if (!image_) throw std::runtime_error("cannot make an image for the display's visual");
    // Pixels are written in this machine's order; Xlib swaps them for a
    // server of the other order as it sends them.
    image_->byte_order = kNativeOrder;
    bits_.assign(static_cast<size_t>(image_->bytes_per_line) * height_ * n_, 0);
    image_->data = bits_.data();
}

void PlaygroundWindow::setProperties(const std::string& title) {
    XTextProperty name{};
    char* text = const_cast<char*>(title.c_str());
    XStringListToTextProperty(&text, 1, &name);
    std::unique_ptr<XSizeHints, XFreeDeleter> size(XAllocSizeHints());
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
    long pid = getpid();
    XChangeProperty(dpy_, window_, conn_.atoms().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    wmProtocols_ = conn_.intern("WM_PROTOCOLS");
    wmDelete_ = conn_.intern("WM_DELETE_WINDOW");
    XSetWMProtocols(dpy_, window_, &wmDelete_, 1);
}

bool PlaygroundWindow::isDeleteRequest(const XClientMessageEvent& e) const {
    return e.window == window_ && e.message_type == wmProtocols_ && e.format == 32 &&
           static_cast<Atom>(e.data.l[0]) == wmDelete_;
}

// Writes screen pixels into the image, each as an n x n block: the two
// common pixel sizes directly, any other through XPutPixel.  A row of
// blocks is written once and copied for the block's other rows.
void PlaygroundWindow::convert(const gfx::Surface& screen, int left, int top, int right,
                               int bottom) {
    int bpp = image_->bits_per_pixel;
    const auto stride = static_cast<size_t>(image_->bytes_per_line);
    for (int y = top; y < bottom; ++y) {
        char* row = bits_.data() + static_cast<size_t>(y) * n_ * stride;
        for (int x = left; x < right; ++x) {
            std::uint8_t index = screen.at(x, y);
            shown_[static_cast<size_t>(y) * width_ + x] = index;
            unsigned long p = pixel_[index & 15];
            for (int k = x * n_; k < (x + 1) * n_; ++k) {
                if (bpp == 32) {
                    auto v = static_cast<std::uint32_t>(p);
                    std::memcpy(row + 4 * k, &v, 4);
                } else if (bpp == 16) {
                    auto v = static_cast<std::uint16_t>(p);
                    std::memcpy(row + 2 * k, &v, 2);
                } else {
                    XPutPixel(image_, k, y * n_, p);
                }
            }
        }
        for (int r = 1; r < n_; ++r) {
            if (bpp == 32 || bpp == 16) {
                int bytes = bpp / 8;
                std::memcpy(row + r * stride + static_cast<size_t>(left * n_ * bytes),
                            row + static_cast<size_t>(left * n_ * bytes),
                            static_cast<size_t>((right - left) * n_ * bytes));
            } else {
                for (int k = left * n_; k < right * n_; ++k)
                    XPutPixel(image_, k, y * n_ + r, XGetPixel(image_, k, y * n_));
            }
        }
    }
}

long PlaygroundWindow::present(const gfx::Surface& screen) {
    if (screen.width() != width_ || screen.height() != height_) return 0;
    const std::uint8_t* now = screen.pixels().data();
    long sent = 0;
    int y = 0;
    while (y < height_) {
        // A band of changed rows, and the columns that changed in any of them.
        int top = y, left = width_, right = 0;
        for (; y < height_; ++y) {
            const std::uint8_t* a = now + static_cast<size_t>(y) * width_;
            const std::uint8_t* b = shown_.data() + static_cast<size_t>(y) * width_;
            int l = 0, r = width_;
            while (l < r && a[l] == b[l]) ++l;
            if (l == r) break;
            while (a[r - 1] == b[r - 1]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
        if (y == top) {
            ++y;
            continue;
        }
        convert(screen, left, top, right, y);
        if (window_ && conn_.alive())
            XPutImage(dpy_, window_, gc_, image_, left * n_, top * n_, left * n_, top * n_,
                      static_cast<unsigned>((right - left) * n_),
                      static_cast<unsigned>((y - top) * n_));
        sent += static_cast<long>(right - left) * (y - top);
    }
    if (sent && conn_.alive()) XFlush(dpy_);
    return sent;
}

void PlaygroundWindow::expose(int x, int y, int width, int height) {
    if (!window_ || !conn_.alive()) return;
    int right = std::min(width_ * n_, x + width), bottom = std::min(height_ * n_, y + height);
    x = std::max(0, x);
    y = std::max(0, y);
    if (right <= x || bottom <= y) return;
    XPutImage(dpy_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(right - x),
              static_cast<unsigned>(bottom - y));
}

}  // namespace platform::x11

#include "platform/x11/own_window.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/pixel_scale.h"
#include "platform/x11/shape.h"

namespace platform::x11 {

namespace {

// A window's pixels that the core has not drawn yet show as the dialogs'
// grey, never as garbage.
constexpr std::uint8_t kUndrawn = gfx::LightGray;

constexpr long kEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                         KeyReleaseMask | StructureNotifyMask;

// A tray shows the icon at its own size, as pixel art.

bool Icon(OwnWindow::Kind k) {
    return k == OwnWindow::Kind::DesktopIcon || k == OwnWindow::Kind::TrayIcon;
}

// What an icon asks of a tray (its minimum size, which trays read as the
// size wanted): the common tray icon's size, times the scale.  The tray has
// the last word.
constexpr int kTraySize = 22;

}  // namespace

OwnWindow::OwnWindow(const Connection& conn, PictureWriter& writer, Scale scale, Kind kind,
                     const gfx::Rect& area, const WindowHints& hints)
    : conn_(conn),
      writer_(writer),
      scale_(scale),
      kind_(kind),
      area_(area),
      width_(scale.up(kind == Kind::TrayIcon ? kTraySize : std::max(1, area.width()))),
      height_(scale.up(kind == Kind::TrayIcon ? kTraySize : std::max(1, area.height()))),
      shown_{0, 0, width_, height_},
      surface_(std::max(1, area.width()), std::max(1, area.height()),
               static_cast<gfx::Color>(Icon(kind) ? gfx::kNoColor : kUndrawn)) {
    Display* d = conn.display();
    XSetWindowAttributes a{};
    a.event_mask = kEvents;
    a.override_redirect = kind == Kind::Menu ? True : False;
    const int x = scale.up(area.left), y = scale.up(area.top);
    win_ = XCreateWindow(d, conn.root(), x, y, static_cast<unsigned>(width_),
                         static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWEventMask | CWOverrideRedirect, &a);
    gc_ = XCreateGC(d, win_, 0, nullptr);
    if (kind != Kind::Menu) DescribeWindow(conn, win_, {x, y, x + width_, y + height_}, hints);
    newPicture();
    changed_.add(surface_.bounds());
}

OwnWindow::~OwnWindow() {
    Display* d = conn_.display();
    XFreeGC(d, gc_);  // also Xlib's own memory: needed even when the server has gone
    if (!conn_.alive()) return;
    if (win_) XDestroyWindow(d, win_);
    XFreePixmap(d, picture_);
}

// The background pixmap has the window's size; a fresh one starts grey, so
// that a window mapped before its first push never shows garbage.
void OwnWindow::newPicture() {
    Display* d = conn_.display();
    Pixmap old = picture_;
    picture_ = XCreatePixmap(d, win_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                             static_cast<unsigned>(DefaultDepth(d, conn_.screen())));
    XSetForeground(d, gc_, writer_.pixel(kUndrawn));
    XFillRectangle(d, picture_, gc_, 0, 0, static_cast<unsigned>(width_),
                   static_cast<unsigned>(height_));
    XSetWindowBackgroundPixmap(d, win_, picture_);
    if (old) XFreePixmap(d, old);
}

void OwnWindow::place(const gfx::Rect& area) {
    if (area == area_) return;
    bool resized = area.width() != area_.width() || area.height() != area_.height();
    if (resized) {
        gfx::Surface next(std::max(1, area.width()), std::max(1, area.height()),
                          static_cast<gfx::Color>(Icon(kind_) ? gfx::kNoColor : kUndrawn));
        gfx::Region all(next.bounds());
        next.copyFrom(surface_, surface_.bounds(), 0, 0, all);
        surface_ = std::move(next);
        changed_.add(surface_.bounds());
    }
    area_ = area;
    if (kind_ == Kind::TrayIcon) return;
    // A manager may answer a move or not: keep only the latest ones.
    constexpr std::size_t kRemembered = 32;
    const int x = scale_.up(area.left), y = scale_.up(area.top);
    if (moves_.size() == kRemembered) moves_.pop_front();
    moves_.emplace_back(x, y);
    Display* d = conn_.display();
    if (resized) {
        width_ = scale_.up(surface_.width());
        height_ = scale_.up(surface_.height());
        XMoveResizeWindow(d, win_, x, y, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_));
        newPicture();
    } else {
        XMoveWindow(d, win_, x, y);
    }
}

void OwnWindow::resizeInTray(int width, int height) {
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    shown_ = shown_.intersect({0, 0, width_, height_});
    if (shown_.empty()) shown_ = {0, 0, width_, height_};
    newPicture();
    changed_.add(surface_.bounds());
}

void OwnWindow::shownInTray(const gfx::Rect& part) {
    gfx::Rect shown = part.intersect({0, 0, width_, height_});
    if (shown.empty() || shown == shown_) return;
    shown_ = shown;
    changed_.add(surface_.bounds());
}

// A tray that shows the whole window at a size the icon fits gets a picture
// of the window's size, whatever its proportions, as trays expect.  Else the
// picture is square: the tray's size times the largest scale that fits the
// part shown, or as large as that part when even scale 1 does not fit.
gfx::Rect OwnWindow::trayPicture() const {
    const gfx::Rect whole{0, 0, width_, height_};
    const int room = std::min(shown_.width(), shown_.height());
    if (shown_ == whole && room >= scale_.up(kTraySize)) return whole;
    int side = room;
    for (int n = scale_.factor(); n >= 1; --n)
        if (kTraySize * n <= room) {
            side = kTraySize * n;
            break;
        }
    const int left = shown_.left + (shown_.width() - side) / 2;
    const int top = shown_.top + (shown_.height() - side) / 2;
    return {left, top, left + side, top + side};
}

void OwnWindow::changed(const gfx::Region& screenArea) {
    gfx::Region r = screenArea;
    r.offset(-area_.left, -area_.top);
    r.intersect(surface_.bounds());
    changed_.add(r);
}

void OwnWindow::push() {
    if (changed_.empty() || !conn_.alive()) return;
    Display* d = conn_.display();
    if (kind_ == Kind::TrayIcon) {
        const gfx::Rect at = trayPicture();
        gfx::Surface picture(width_, height_, static_cast<gfx::Color>(gfx::kNoColor));
        gfx::Region all(picture.bounds());
        picture.copyFrom(gfx::scalePixelArt(surface_, at.width(), at.height()),
                         {0, 0, at.width(), at.height()}, at.left, at.top, all);
        writer_.put(picture_, gc_, picture, picture.bounds(), 0, 0);
        setShape(picture, 1);
        XClearWindow(d, win_);
    } else {
        const int n = scale_.factor();
        for (const gfx::Rect& r : changed_.rects())
            writer_.put(picture_, gc_, surface_, r, r.left * n, r.top * n, gfx::Black, n);
        if (kind_ == Kind::DesktopIcon) setShape(surface_, n);
        for (const gfx::Rect& c : changed_.rects()) {
            gfx::Rect r = scale_.up(c);
            XClearArea(d, win_, r.left, r.top, static_cast<unsigned>(r.width()),
                       static_cast<unsigned>(r.height()), False);
        }
    }
    changed_.clear();
}

void OwnWindow::setShape(const gfx::Surface& picture, int scale) {
    SetBoundingShape(conn_.display(), win_, OpaqueShape(picture, Scale(scale)));
}

void OwnWindow::map() {
    if (mapped_ || kind_ == Kind::TrayIcon) return;  // the tray maps what it embeds
    push();
    if (kind_ == Kind::Menu || kind_ == Kind::Box)
        XMapRaised(conn_.display(), win_);
    else
        XMapWindow(conn_.display(), win_);
    mapped_ = true;
    wanted_ = true;
}

void OwnWindow::unmap() {
    if (!mapped_ || kind_ == Kind::TrayIcon) return;
    XUnmapWindow(conn_.display(), win_);
    mapped_ = false;
    wanted_ = false;
    ++unmapsSent_;
}

bool OwnWindow::mappedIs(bool mapped) {
    mapped_ = mapped;
    if (mapped) return false;
    if (unmapsSent_ > 0) {
        --unmapsSent_;
        return false;
    }
    return wanted_;
}

bool OwnWindow::answersOwnMove(int x, int y) {
    auto it = std::find(moves_.begin(), moves_.end(), std::pair(x, y));
    if (it == moves_.end()) return false;
    moves_.erase(moves_.begin(), it + 1);
    return true;
}

std::pair<int, int> OwnWindow::toScreen(int x, int y) const {
    if (kind_ == Kind::TrayIcon) {
        const gfx::Rect at = trayPicture();
        x = std::clamp(x - at.left, 0, at.width() - 1);
        y = std::clamp(y - at.top, 0, at.height() - 1);
        return {area_.left + x * area_.width() / at.width(),
                area_.top + y * area_.height() / at.height()};
    }
    return {area_.left + scale_.down(x), area_.top + scale_.down(y)};
}

}  // namespace platform::x11

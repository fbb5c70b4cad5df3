// The playground's X window: the simulated screen, each of its pixels shown
// as a scale x scale block.
//
// The window has a fixed size (the window manager is told min = max), the
// default visual, and takes the pointer and the keyboard.  The screen's
// palette indices become pixels through the PictureWriter (pictures.h), so
// every visual works: TrueColor at any depth, and PseudoColor with room for
// sixteen colours.  A pixmap on the server holds what the window shows;
// present() compares the screen with what was shown last and sends only the
// rows that changed, each as the span of columns that did; an Expose is
// answered from the pixmap, without asking anyone to repaint.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/pictures.h"
#include "platform/x11/scale.h"

namespace platform::x11 {

class PlaygroundWindow {
public:
    // Creates and maps the window; throws std::runtime_error when the
    // display cannot show it.
    // width x height: the simulated screen's size.
    PlaygroundWindow(Connection& conn, int width, int height, const std::string& title,
                     Scale scale = Scale());
    ~PlaygroundWindow();
    PlaygroundWindow(const PlaygroundWindow&) = delete;
    PlaygroundWindow& operator=(const PlaygroundWindow&) = delete;

    XWindow id() const { return window_; }
    bool isDeleteRequest(const XClientMessageEvent& e) const;
    // The window was destroyed by someone else: send it nothing more.
    void forget() { window_ = 0; }

    // Sends what changed on the screen since the last call.  Returns the
    // number of pixels sent.
    long present(const gfx::Surface& screen);
    // Shows again what was shown last, over an area of the window (in the
    // window's pixels).
    void expose(int x, int y, int width, int height);

private:
    void setProperties(const std::string& title);
    void send(const gfx::Surface& screen, const gfx::Rect& area);

    Connection& conn_;
    Display* dpy_;
    int width_, height_;  // the simulated screen's
    int n_;               // the window's pixels per pixel of the screen's
    XWindow window_ = 0;
    GC gc_ = nullptr;
    PictureWriter writer_;
    Pixmap shownPixmap_ = 0;           // what the window shows, in its pixels
    std::vector<std::uint8_t> shown_;  // palette indices last sent; 0xFF before the first
    Atom wmDelete_ = 0, wmProtocols_ = 0;
};

}  // namespace platform::x11

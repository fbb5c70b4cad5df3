// The narrow interface between the layer's core and a desktop.
//
// The core (window table, messages, timers, painting, dialogs) is the same
// on every desktop.  What differs is behind this interface: where time comes
// from, how the core waits for something to happen, where the pixels of a
// window go, where the sprites drawn on the desktop go, and how a beep
// sounds.  The simulated desktop keeps one framebuffer for the whole screen
// and a virtual clock; the X11 desktop keeps one picture per window of ours,
// a sprite layer for the desktop, and real time.
//
// This header is what the core asks of a desktop; desktop_events.h is the
// rest: what a desktop tells the core (input, other programs' windows, the
// screen's size, our windows moved by someone else) and what it may read.
// A desktop needs nothing else of the core: a new one is a class that
// implements Desktop and calls those functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/win16.h"

namespace platform {

// Where the drawing for one top-level window (or the desktop) lands:
// surface pixel = screen pixel - origin.
struct DrawTarget {
    gfx::Surface* surface = nullptr;
    int originX = 0, originY = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Milliseconds on this desktop's clock.
    virtual std::uint32_t now() = 0;

    // When a timer of this interval, set or fired at now, is next due.  The
    // simulated desktop keeps intervals exact; a real one may move the
    // deadline onto a grid, so that timers of one interval fire together.
    virtual std::uint32_t timerDue(std::uint32_t now, std::uint32_t interval) {
        return now + interval;
    }

    // Seconds since 1 January 1970, as the C library's time() gives them.
    virtual std::int64_t timeSeconds() = 0;

    // Called by the message loop when nothing is pending.  Blocks until input
    // may have arrived or until the deadline (a time on now()'s clock) has
    // come.  Returns false when nothing will ever happen again; the core then
    // ends every message loop.
    virtual bool idle(std::optional<std::uint32_t> deadline) = 0;

    // The surface that shows a top-level window of ours, or the desktop.
    virtual DrawTarget target(HWND topLevel) = 0;

    // Drawing into a window's target has finished over this screen area.
    virtual void flushed(HWND topLevel, const gfx::Region& screenArea) = 0;

    // A window of ours was created, moved, shown, hidden, restacked or destroyed.
    virtual void windowChanged(HWND) {}

    // Minimize a window that belongs to another program.  Returns false when
    // that window cannot be minimized.
    virtual bool minimizeForeign(HWND) { return false; }

    // Whether the user and the layer may move this top-level window of ours
    // (Move in its system menu; an icon lined up again when the screen's
    // size changes).  The X11 desktop says no for an icon docked in a
    // system tray: the tray decides where it is.
    virtual bool userMovable(HWND) { return true; }

    virtual void beep() = 0;

    // An icon was drawn on the desktop window with its top-left corner at
    // this screen point: a sprite.  It is in the desktop's picture already;
    // a desktop that shows the sprites by themselves learns here where.
    virtual void spriteDrawn(HICON, const gfx::Icon& /*picture*/, int /*x*/, int /*y*/) {}

    // The palette index the desktop's background is painted with.  The X11
    // desktop answers gfx::kNoColor: transparent, the real desktop shows.
    virtual std::uint8_t desktopFill() const { return gfx::DarkCyan; }
};

}  // namespace platform

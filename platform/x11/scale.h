// The integer scale between the program's pixels and the screen's.
//
// On a HiDPI screen a 32 x 32 roach is a few millimetres tall, so each of
// the program's pixels can be shown as an n x n block of the screen's.  The
// program never knows: it is given a screen of W/n x H/n, every position it
// hears of (another program's window, a press) is divided by n, and every
// picture it draws goes to the server n times as large, as pixel art.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

class Scale {
public:
    static constexpr int kMax = 4;

    explicit Scale(int n = 1) : n_(n < 1 ? 1 : n > kMax ? kMax : n) {}

    int factor() const { return n_; }

    // From the program's pixels to the screen's.
    int up(int v) const { return v * n_; }
    gfx::Rect up(const gfx::Rect& r) const {
        return {r.left * n_, r.top * n_, r.right * n_, r.bottom * n_};
    }

    // The program's pixel that holds the screen's pixel v.
    int down(int v) const { return v >= 0 ? v / n_ : -((-v + n_ - 1) / n_); }
    // The program's smallest rectangle that covers a screen rectangle: a
    // window is never smaller to the program than on the screen, so no
    // sprite shows over its edge.
    gfx::Rect cover(const gfx::Rect& r) const {
        return {down(r.left), down(r.top), down(r.right + n_ - 1), down(r.bottom + n_ - 1)};
    }

private:
    int n_;
};

// The program's screen must be at least this large: its dialogs and its
// icon's menu are laid out for a 640 x 480 desktop.
constexpr int kMinScreenWidth = 640, kMinScreenHeight = 480;

// The largest scale that leaves the program a screen of at least 640 x 480
// on a screen of this size; 1 when even that does not.
int LargestScaleFor(int screenWidth, int screenHeight);

// The scale for a screen of this resolution: 1 below 192 dots per inch, 2
// from 192, 3 from 288, 4 from 384, but never larger than LargestScaleFor.
int ScaleForDpi(double dpi, int screenWidth, int screenHeight);

// The screen's resolution as the user's desktop states it (Xft.dpi in the
// resource database), else as RandR measures it (the primary monitor's, or
// the first one's, pixels over its millimetres), else as the core protocol
// states the screen's size in millimetres, else 96.  (Virtual servers such
// as Xvnc, Xvfb and many VMs give their RandR outputs no size, but set the
// core screen's from their -dpi.)
double DisplayDpi(const Connection& conn);

// The scale this display asks for.
Scale DisplayScale(const Connection& conn);

}  // namespace platform::x11

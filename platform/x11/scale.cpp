#include "platform/x11/scale.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {

constexpr double kBaseDpi = 96.0;
constexpr double kInchMm = 25.4;

// Xft.dpi from the RESOURCE_MANAGER string Xlib read when the display was
// opened; 0 when it is not there or not a number.
double ResourceDpi(Display* d) {
    const char* all = XResourceManagerString(d);
    if (!all) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(all);
    if (!db) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr &&
        (!type || std::strcmp(type, "String") == 0)) {
        char* end = nullptr;
        dpi = std::strtod(value.addr, &end);
        if (end == value.addr || dpi < 0) dpi = 0;
    }
    XrmDestroyDatabase(db);
    return dpi;
}

struct ResourcesFree {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputFree {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};

// A monitor's horizontal resolution: its mode's width over its width in
// millimetres; 0 when the output is off or its size unknown.
double OutputDpi(Display* d, XRRScreenResources* res, RROutput id) {
    std::unique_ptr<XRROutputInfo, OutputFree> out(XRRGetOutputInfo(d, res, id));
    if (!out || out->connection != RR_Connected || !out->crtc || out->mm_width == 0) return 0;
    std::unique_ptr<XRRCrtcInfo, CrtcFree> crtc(XRRGetCrtcInfo(d, res, out->crtc));
    if (!crtc || crtc->width == 0) return 0;
    bool turned = crtc->rotation & (RR_Rotate_90 | RR_Rotate_270);
    double px = turned ? crtc->height : crtc->width;
    return px * kInchMm / static_cast<double>(out->mm_width);
}

double RandrDpi(const Connection& conn) {
    Display* d = conn.display();
    if (conn.randrEventBase() < 0) return 0;
    std::unique_ptr<XRRScreenResources, ResourcesFree> res(
        XRRGetScreenResourcesCurrent(d, conn.root()));
    if (!res) return 0;
    if (RROutput primary = XRRGetOutputPrimary(d, conn.root()))
        if (double dpi = OutputDpi(d, res.get(), primary); dpi > 0) return dpi;
    for (int i = 0; i < res->noutput; ++i)
        if (double dpi = OutputDpi(d, res.get(), res->outputs[i]); dpi > 0) return dpi;
    return 0;
}

// The core screen's horizontal resolution, from the size in millimetres the
// server gave it; 0 when it gave none.  The server keeps whole millimetres,
// rounded from the resolution it was started with: `Xvfb -dpi 192` on 1600
// pixels states 212 mm, which is 191.7 dpi.  Half a millimetre less is the
// highest resolution that rounds to that size, and never below the one given.
double CoreDpi(const Connection& conn) {
    Display* d = conn.display();
    const int mm = DisplayWidthMM(d, conn.screen());
    if (mm <= 0) return 0;
    return DisplayWidth(d, conn.screen()) * kInchMm / (mm - 0.5);
}

}  // namespace

int ScaleForDpi(double dpi, int screenWidth, int screenHeight) {
    // Xft.dpi is any text a user or a desktop put in the resource database:
    // "inf", "nan" or 1e309 must not reach the cast, where they would be
    // undefined behaviour.  Anything past the largest scale is that scale.
    double ratio = dpi > 0 ? dpi / kBaseDpi + 1e-6 : 1;  // NaN is not > 0
    int n = ratio >= Scale::kMax ? Scale::kMax : ratio < 1 ? 1 : static_cast<int>(ratio);
    return std::min(n, LargestScaleFor(screenWidth, screenHeight));
}

int LargestScaleFor(int screenWidth, int screenHeight) {
    int n = Scale::kMax;
    while (n > 1 && (screenWidth / n < kMinScreenWidth || screenHeight / n < kMinScreenHeight)) --n;
    return n;
}

double DisplayDpi(const Connection& conn) {
    if (double dpi = ResourceDpi(conn.display()); dpi > 0) return dpi;
    if (double dpi = RandrDpi(conn); dpi > 0) return dpi;
    if (double dpi = CoreDpi(conn); dpi > 0) return dpi;
    return kBaseDpi;
}

Scale DisplayScale(const Connection& conn) {
    Display* d = conn.display();
    return Scale(ScaleForDpi(DisplayDpi(conn), DisplayWidth(d, conn.screen()),
                             DisplayHeight(d, conn.screen())));
}

}  // namespace platform::x11

#include "platform/x11/connection.h"

#include <X11/Xproto.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform::x11 {

namespace {

// Xlib's error handler is one per process, so its count is too.
int unexpectedErrors = 0;

// Errors that a vanished window causes, whichever request met it.
struct Ignored {
    unsigned char request;  // 0: any request
    unsigned char error;
};
constexpr std::array<Ignored, 4> kIgnored{{
    // request               error
    {0, BadWindow},                 // the window was destroyed meanwhile
    {X_GetGeometry, BadDrawable},   // ... asked about as a drawable
    {X_GetImage, BadDrawable},      // ... or read from
    {X_ConfigureWindow, BadMatch},  // restacked against a sibling that just went
}};

int OnError(Display* dpy, XErrorEvent* e) {
    for (const Ignored& i : kIgnored)
        if ((i.request == 0 || i.request == e->request_code) && i.error == e->error_code) return 0;
    char text[160];
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "skittrax: X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 e->request_code, e->minor_code, e->resourceid);
    ++unexpectedErrors;
    return 0;
}

int OnIoError(Display*) {
    return 0;
}  // the exit handler below decides

struct AtomName {
    Atom Atoms::*member;
    const char* name;
};
constexpr std::array<AtomName, 34> kAtomNames{{
    {&Atoms::wmState, "WM_STATE"},
    {&Atoms::wmChangeState, "WM_CHANGE_STATE"},
    {&Atoms::utf8String, "UTF8_STRING"},
    {&Atoms::netWmName, "_NET_WM_NAME"},
    {&Atoms::netWmState, "_NET_WM_STATE"},
    {&Atoms::netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
    {&Atoms::netWmStateBelow, "_NET_WM_STATE_BELOW"},
    {&Atoms::netWmStateSticky, "_NET_WM_STATE_STICKY"},
    {&Atoms::netWmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {&Atoms::netWmStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
    {&Atoms::netWmStateAbove, "_NET_WM_STATE_ABOVE"},
    {&Atoms::netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {&Atoms::netWmWindowTypePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
    {&Atoms::netWmWindowTypeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
    {&Atoms::wmProtocols, "WM_PROTOCOLS"},
    {&Atoms::wmDeleteWindow, "WM_DELETE_WINDOW"},
    {&Atoms::netSystemTrayOpcode, "_NET_SYSTEM_TRAY_OPCODE"},
    {&Atoms::xembed, "_XEMBED"},
    {&Atoms::xembedInfo, "_XEMBED_INFO"},
    {&Atoms::netWmWindowType, "_NET_WM_WINDOW_TYPE"},
    {&Atoms::netWmWindowTypeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
    {&Atoms::netWmWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
    {&Atoms::netWmAllowedActions, "_NET_WM_ALLOWED_ACTIONS"},
    {&Atoms::netWmActionMinimize, "_NET_WM_ACTION_MINIMIZE"},
    {&Atoms::netActiveWindow, "_NET_ACTIVE_WINDOW"},
    {&Atoms::netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
    {&Atoms::netSupported, "_NET_SUPPORTED"},
    {&Atoms::netWmDesktop, "_NET_WM_DESKTOP"},
    {&Atoms::netWmPid, "_NET_WM_PID"},
    {&Atoms::motifWmHints, "_MOTIF_WM_HINTS"},
    {&Atoms::manager, "MANAGER"},
    {&Atoms::skittraxTimestamp, "_SKITTRAX_TIMESTAMP"},
    {&Atoms::comptonShadow, "_COMPTON_SHADOW"},
    {&Atoms::netWmWindowTypeNotification, "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
}};
static_assert(kAtomNames.size() * sizeof(Atom) == sizeof(Atoms), "a name for every atom");

}  // namespace

Connection::Connection() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) {
        // XDisplayName is what XOpenDisplay tried: $DISPLAY, or "" when unset.
        const std::string name = XDisplayName(nullptr);
        throw std::runtime_error(name.empty() ? "cannot open an X display: DISPLAY is not set"
                                              : "cannot open the X display " + name);
    }
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    XSetErrorHandler(&OnError);
    XSetIOErrorHandler(&OnIoError);
    XSetIOErrorExitHandler(dpy_, &Connection::ConnectionLost, this);

    std::array<char*, kAtomNames.size()> names;
    std::array<Atom, kAtomNames.size()> got;
    for (std::size_t i = 0; i < kAtomNames.size(); ++i)
        names[i] = const_cast<char*>(kAtomNames[i].name);
    XInternAtoms(dpy_, names.data(), static_cast<int>(names.size()), False, got.data());
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) atoms_.*kAtomNames[i].member = got[i];

    int error = 0, event = 0, opcode = 0;
    // libXrandr keeps its data for a display that has no RANDR, with no way
    // to free it: the server is asked first, through Xlib itself.
    if (XQueryExtension(dpy_, "RANDR", &opcode, &event, &error) &&
        XRRQueryExtension(dpy_, &event, &error))
        randrEvent_ = event;
    hasShape_ = XShapeQueryExtension(dpy_, &event, &error);
}

// With the server gone there is nothing to say goodbye to, and closing
// runs every extension's close hook on a display that may have died in the
// middle of setting one up (libXext then reads freed memory).  The process
// is on its way out; the kernel closes the socket.
Connection::~Connection() {
    if (dpy_ && !lost_) XCloseDisplay(dpy_);
}

Atom Connection::intern(const std::string& name) const {
    return XInternAtom(dpy_, name.c_str(), False);
}

int Connection::reportedErrors() {
    return unexpectedErrors;
}

// Called inside whichever Xlib call found the connection gone.  Returning
// instead of exiting leaves the display marked as broken; the desktop sees
// alive() turn false and runs the program's teardown without the server.
void Connection::ConnectionLost(Display*, void* self) {
    static_cast<Connection*>(self)->lost_ = true;
}

}  // namespace platform::x11

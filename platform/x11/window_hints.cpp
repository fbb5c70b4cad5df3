/*
 * Turns a WindowHints into the properties a window manager reads, and sends the manager requests
 * about windows already mapped. DescribeWindow writes the properties, using SetAtomList and
 * SetCardinalList for the plain lists. RequestActive goes through AskManager instead, since that
 * is a message to the root and not a property.
 */
#include "platform/x11/window_hints.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <array>

namespace platform::x11 {

void SetAtomList(const Connection& conn, XWindow w, Atom property, std::vector<Atom> values) {
    // Format 32 makes Xlib read an array of C long, even where long has 64 bits; Atom is an
    // unsigned long, so the vector's storage fits as it is.
    XChangeProperty(conn.display(), w, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetCardinalList(const Connection& conn, XWindow w, Atom property, Atom type,
                     std::vector<long> values) {
    XChangeProperty(conn.display(), w, property, type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

// Optional properties are written when asked for but not deleted otherwise: a second call with
// empty states leaves the earlier _NET_WM_STATE in place.
void DescribeWindow(const Connection& conn, XWindow w, const gfx::Rect& where,
                    const WindowHints& hints) {
    Display* d = conn.display();
    const Atoms& a = conn.atoms();
    XStoreName(d, w, hints.title.c_str());
    XChangeProperty(d, w, a.netWmName, a.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints.title.data()),
                    static_cast<int>(hints.title.size()));
    XClassHint cls{const_cast<char*>("skittrax"), const_cast<char*>("SkitTrax")};
    XSetClassHint(d, w, &cls);
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = hints.takesFocus ? True : False;
    wm.initial_state = NormalState;
    XSetWMHints(d, w, &wm);
    XSizeHints size{};
    // The US flags present the position and size as the user's choice, which managers commonly
    // respect instead of placing the window themselves.
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = where.left;
    size.y = where.top;
    size.width = where.width();
    size.height = where.height();
    if (hints.fixedSize) {
        size.flags |= PMinSize | PMaxSize;
        // Equal limits leave no room to resize: a 200 by 100 window gets 200 by 100 as both
        // minimum and maximum.
        size.min_width = size.max_width = where.width();
        size.min_height = size.max_height = where.height();
    }
    XSetWMNormalHints(d, w, &size);
    if (hints.closeRequest) {
        Atom del = a.wmDeleteWindow;
        XSetWMProtocols(d, w, &del, 1);
    }
    if (!hints.states.empty()) SetAtomList(conn, w, a.netWmState, hints.states);
    if (hints.type) SetAtomList(conn, w, a.netWmWindowType, {hints.type});
    if (hints.allDesktops) SetCardinalList(conn, w, a.netWmDesktop, XA_CARDINAL, {0xFFFFFFFFL});
    SetCardinalList(conn, w, a.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
    if (hints.noShadow) SetCardinalList(conn, w, conn.atoms().comptonShadow, XA_CARDINAL, {0});
    if (!hints.frame) {
        constexpr long kMotifDecorations = 2;
        // The leading 2 is the flags word and marks only the decorations field, the third, as
        // valid; its 0 asks for none.
        SetCardinalList(conn, w, a.motifWmHints, a.motifWmHints, {kMotifDecorations, 0, 0, 0, 0});
    }
}

namespace {

// A request about one of our windows, sent to the root where the manager
// listens for it (EWMH).
void AskManager(const Connection& conn, XWindow w, Atom type, std::array<long, 4> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    // The event holds five longs and data four; the last stays 0 from the initialization above.
    for (std::size_t i = 0; i < data.size(); ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(conn.display(), conn.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

constexpr long kFromApplication = 1;  // the source of a request: a normal application

}  // namespace

void RequestActive(const Connection& conn, XWindow w) {
    AskManager(conn, w, conn.atoms().netActiveWindow, {kFromApplication, CurrentTime, 0, 0});
}

}  // namespace platform::x11

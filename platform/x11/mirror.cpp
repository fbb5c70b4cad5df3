#include "platform/x11/mirror.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/batch_reads.h"

namespace platform::x11 {

namespace {

constexpr long kRootEvents =
    SubstructureNotifyMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask;
constexpr int kClientSearchDepth = 3;  // frame, its inner parts, the client

gfx::Rect RectOf(int x, int y, int width, int height, int border) {
    return {x, y, x + width + 2 * border, y + height + 2 * border};
}

bool SameState(const ForeignState& a, const ForeignState& b) {
    return a.rect == b.rect && a.visible == b.visible && a.iconic == b.iconic &&
           a.minimizable == b.minimizable && a.title == b.title && a.className == b.className &&
           a.owner == b.owner;
}

std::vector<XWindow> ChildrenOf(Display* d, XWindow w, XWindow* parent = nullptr) {
    XWindow root = 0, up = 0;
    XWindow* kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &up, &kids, &n)) return {};
    XPtr<XWindow> hold(kids);
    if (parent) *parent = up;
    return std::vector<XWindow>(kids, kids + n);
}

// Each frame's client: the frame itself when it carries WM_STATE, else the
// first window inside that does, searched breadth first, `depth` levels
// down; 0 where there is none.  All the frames' windows of one level are
// asked about together.
std::vector<XWindow> FindClients(const Connection& conn, const std::vector<XWindow>& frames,
                                 int depth) {
    std::vector<XWindow> client(frames.size(), 0);
    std::vector<bool> marked = HaveWmState(conn, frames);
    std::vector<std::pair<std::size_t, XWindow>> level;  // (which frame, a window in it)
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (marked[i])
            client[i] = frames[i];
        else
            level.emplace_back(i, frames[i]);
    }
    for (int d = 0; d < depth && !level.empty(); ++d) {
        std::vector<XWindow> parents;
        for (const auto& [frame, w] : level) parents.push_back(w);
        std::vector<std::vector<XWindow>> kids = ReadChildren(conn, parents);
        std::vector<std::pair<std::size_t, XWindow>> next;
        for (std::size_t j = 0; j < level.size(); ++j)
            for (XWindow k : kids[j]) next.emplace_back(level[j].first, k);
        std::vector<XWindow> asked;
        for (const auto& [frame, w] : next) asked.push_back(w);
        marked = HaveWmState(conn, asked);
        for (std::size_t j = 0; j < next.size(); ++j)
            if (marked[j] && !client[next[j].first]) client[next[j].first] = next[j].second;
        std::erase_if(next, [&](const auto& n) { return client[n.first] != 0; });
        level = std::move(next);
    }
    return client;
}

}  // namespace

// The server is grabbed only while the root's children are read: their
// order, places and map states.  What lies inside each (its client, its
// properties) is read after, once the root's events are followed: a
// client that moves into a frame meanwhile is told by its reparent notice.
// Every read is one batch for all the windows.
void Mirror::start(const std::function<bool()>& stop) {
    Display* d = conn_.display();
    // Nothing may change between selecting the events and reading the tree.
    XGrabServer(d);
    XSelectInput(d, conn_.root(), kRootEvents);
    std::vector<XWindow> kids = ReadChildren(conn_, {conn_.root()})[0];
    std::vector<std::optional<WindowAttributes>> attrs = ReadAttributes(conn_, kids);
    XUngrabServer(d);
    XFlush(d);
    std::vector<XWindow> frames;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (attrs[i] && !attrs[i]->inputOnly) frames.push_back(kids[i]);
    std::vector<XWindow> clients = stop() ? std::vector<XWindow>(frames.size(), 0)
                                          : FindClients(conn_, frames, kClientSearchDepth);
    for (std::size_t i = 0, f = 0; i < kids.size(); ++i) {
        if (!attrs[i]) continue;  // gone already
        Entry& e = add(kids[i], *attrs[i]);
        if (e.inputOnly) continue;
        XWindow c = clients[f++];
        follow(e, c ? c : e.id);
    }
    readWmCheck();
    if (stop()) return;
    std::vector<XWindow> read;
    for (XWindow id : order_)
        if (const Entry& e = entries_.at(id); e.client && !ours_.ours(e.client))
            read.push_back(e.client);
    std::vector<ClientProps> props = ReadClientProps(conn_, read);
    for (std::size_t i = 0; i < read.size(); ++i) entryOfClient(read[i])->props = props[i];
    readActive();
    // Each window told to the layer costs work there that grows with the
    // windows already told: on a crowded screen this is the longest part.
    for (XWindow id : order_) {
        if (stop()) break;
        sync(entries_.at(id));
    }
    XFlush(d);
}

// ---- the entries

Mirror::Entry* Mirror::find(XWindow w) {
    auto it = entries_.find(w);
    return it == entries_.end() ? nullptr : &it->second;
}

const Mirror::Entry* Mirror::find(XWindow w) const {
    auto it = entries_.find(w);
    return it == entries_.end() ? nullptr : &it->second;
}

Mirror::Entry* Mirror::entryOfClient(XWindow client) {
    auto it = clientToEntry_.find(client);
    return it == clientToEntry_.end() ? nullptr : find(it->second);
}

// The root's child that holds w (w itself when it is one); 0 if unknown.
XWindow Mirror::rootChildOf(XWindow w) {
    for (int depth = 0; w && depth < 16; ++depth) {
        if (find(w)) return w;
        XWindow parent = 0;
        ChildrenOf(conn_.display(), w, &parent);
        if (parent == conn_.root()) return w;
        w = parent;
    }
    return 0;
}

bool Mirror::ours(const Entry& e) const {
    return ours_.ours(e.id) || (e.client && ours_.ours(e.client));
}

bool Mirror::wanted(const Entry& e) const {
    return !ours(e) && !e.inputOnly && !e.props.desktopType && !IsCompositeOverlay(conn_, e.id) &&
           (e.mapped || e.props.managed);
}

ForeignState Mirror::stateOf(const Entry& e) const {
    ForeignState s;
    s.rect = scale_.cover(e.rect);
    s.visible = e.mapped;
    s.iconic = e.props.iconicState || e.props.hidden;
    s.minimizable = e.props.managed && !e.props.dockType && e.props.minimizeAllowed.value_or(true);
    s.title = e.props.title;
    s.className = e.props.className;
    if (XWindow t = e.props.transientFor) {
        auto owner = clientToEntry_.find(t);
        const Entry* o = owner != clientToEntry_.end() ? find(owner->second) : find(t);
        if (o && o != &e) s.owner = o->hwnd;
    }
    return s;
}

Mirror::Entry& Mirror::add(XWindow id, const WindowAttributes& a) {
    Entry& e = entries_[id];
    e.id = id;
    e.rect = a.rect;
    e.mapped = a.mapped;
    e.inputOnly = a.inputOnly;
    order_.push_back(id);
    return e;
}

// The entry's client is this window from now on; its changes are followed.
void Mirror::follow(Entry& e, XWindow client) {
    if (e.client && e.client != client) {
        auto it = clientToEntry_.find(e.client);
        if (it != clientToEntry_.end() && it->second == e.id) clientToEntry_.erase(it);
    }
    e.client = client;
    clientToEntry_[client] = e.id;
    if (ours_.ours(client)) return;  // selecting would replace our own event mask
    XSelectInput(conn_.display(), client, PropertyChangeMask);
}

void Mirror::adoptClient(Entry& e, XWindow client) {
    follow(e, client);
    if (!ours_.ours(client)) e.props = ReadClientProps(conn_, client);
}

// A window that comes to the root later is searched for its client alone.
void Mirror::findClient(Entry& e) {
    if (XWindow c = FindClients(conn_, {e.id}, kClientSearchDepth)[0]) adoptClient(e, c);
}

void Mirror::remove(XWindow id) {
    Entry* e = find(id);
    if (!e) return;
    if (e->hwnd) RemoveForeignWindow(e->hwnd);
    if (active_ == e->hwnd) active_ = 0;
    auto it = clientToEntry_.find(e->client);
    if (it != clientToEntry_.end() && it->second == id) clientToEntry_.erase(it);
    std::erase(order_, id);
    entries_.erase(id);
}

void Mirror::restack(XWindow id, XWindow sibling) {
    std::erase(order_, id);
    auto at = sibling ? std::find(order_.begin(), order_.end(), sibling) : order_.begin();
    if (at != order_.end() && sibling) ++at;
    order_.insert(at, id);
}

void Mirror::raiseToTop(XWindow id) {
    std::erase(order_, id);
    order_.push_back(id);
}

// ---- keeping the layer's table true

HWND Mirror::mirroredNeighbour(XWindow id, int direction) const {
    auto it = std::find(order_.begin(), order_.end(), id);
    if (it == order_.end()) return 0;
    if (direction < 0) {
        while (it != order_.begin())
            if (HWND h = entries_.at(*--it).hwnd) return h;
    } else {
        while (++it != order_.end())
            if (HWND h = entries_.at(*it).hwnd) return h;
    }
    return 0;
}

void Mirror::sync(Entry& e) {
    if (!wanted(e)) {
        if (e.hwnd) {
            HWND gone = e.hwnd;
            e.hwnd = 0;
            if (active_ == gone) active_ = 0;
            RemoveForeignWindow(gone);
        }
        return;
    }
    ForeignState s = stateOf(e);
    if (!e.hwnd) {
        HWND below = mirroredNeighbour(e.id, -1), above = mirroredNeighbour(e.id, +1);
        e.hwnd = AddForeignWindow(s, ForeignPlace(StackingOrder(), 0, below, above).value_or(0));
        e.shown = s;
        if (activeX_ && (activeX_ == e.client || activeX_ == e.id)) setActive(activeX_);
        syncOwnersOf(e.client);
        return;
    }
    if (!SameState(s, e.shown)) {
        UpdateForeignWindow(e.hwnd, s);
        e.shown = s;
    }
    place(e);
}

// Moves a window that changed place in the X stacking order to the same
// place among the mirrored windows of the layer's list.
void Mirror::place(Entry& e) {
    HWND below = mirroredNeighbour(e.id, -1), above = mirroredNeighbour(e.id, +1);
    if (std::optional<HWND> under = ForeignPlace(StackingOrder(), e.hwnd, below, above))
        RestackForeignWindow(e.hwnd, *under);
}

void Mirror::syncOwnersOf(XWindow client) {
    if (!client) return;
    for (XWindow id : order_) {
        Entry& o = entries_.at(id);
        if (o.hwnd && o.props.transientFor == client) sync(o);
    }
}

// ---- the root's properties

void Mirror::readWmCheck() {
    const Atoms& a = conn_.atoms();
    auto check = ReadLongs(conn_, conn_.root(), a.netSupportingWmCheck, XA_WINDOW);
    bool present = false;
    if (check && !check->empty()) {
        auto self = ReadLongs(conn_, (*check)[0], a.netSupportingWmCheck, XA_WINDOW);
        present = self && !self->empty() && (*self)[0] == (*check)[0];
    }
    wmPresent_ = present;
    auto supported = ReadLongs(conn_, conn_.root(), a.netSupported, XA_ATOM);
    netActive_ =
        present && supported &&
        std::find(supported->begin(), supported->end(), a.netActiveWindow) != supported->end();
}

// _NET_ACTIVE_WINDOW where the manager keeps it, else the input focus.
void Mirror::readActive() {
    XWindow w = 0;
    if (netActive_) {
        auto v = ReadLongs(conn_, conn_.root(), conn_.atoms().netActiveWindow, XA_WINDOW);
        if (v && !v->empty()) w = (*v)[0];
    } else {
        int revert = 0;
        XGetInputFocus(conn_.display(), &w, &revert);
        if (w == PointerRoot) w = 0;
    }
    setActive(w);
}

void Mirror::setActive(XWindow w) {
    activeX_ = w;
    HWND h = 0;
    if (w) {
        Entry* e = entryOfClient(w);
        if (!e) e = find(rootChildOf(w));
        if (e) h = e->hwnd;
    }
    if (h == active_) return;
    active_ = h;
    // A window of ours that the layer made active (it has no X window yet)
    // keeps that place when X reports no active window at all.
    SetForeignActiveWindow(h);
}

// ---- events

void Mirror::created(const XCreateWindowEvent& e) {
    if (e.parent != conn_.root() || find(e.window)) return;
    // Our own windows are known without asking (a sprite window is made
    // while roaches run: no round trip then).
    XWindowAttributes a{};
    if (!ours_.ours(e.window) && !XGetWindowAttributes(conn_.display(), e.window, &a))
        return;  // gone already
    Entry& n = entries_[e.window];
    n.id = e.window;
    n.rect = RectOf(e.x, e.y, e.width, e.height, e.border_width);
    n.inputOnly = !ours_.ours(e.window) && a.c_class == InputOnly;
    order_.push_back(e.window);
    if (!n.inputOnly) adoptClient(n, e.window);
    sync(n);
}

void Mirror::destroyed(const XDestroyWindowEvent& e) {
    remove(e.window);
}

void Mirror::mapped(const XMapEvent& e) {
    Entry* n = find(e.window);
    if (!n) return;
    n->mapped = true;
    // A window mapped before its manager marked it: look inside once more.
    if (!n->inputOnly && !e.override_redirect && !n->props.managed && n->client == n->id)
        findClient(*n);
    sync(*n);
}

void Mirror::unmapped(const XUnmapEvent& e) {
    Entry* n = find(e.window);
    if (!n) return;
    n->mapped = false;
    sync(*n);
}

bool Mirror::configured(const XConfigureEvent& e) {
    Entry* n = find(e.window);
    if (!n) return false;
    n->rect = RectOf(e.x, e.y, e.width, e.height, e.border_width);
    auto at = std::find(order_.begin(), order_.end(), e.window);
    bool same = e.above ? at != order_.begin() && at != order_.end() && *(at - 1) == e.above
                        : at == order_.begin();
    if (!same) restack(e.window, e.above);
    if (!ours_.isSprite(e.window)) sync(*n);
    return !same;
}

void Mirror::circulated(const XCirculateEvent& e) {
    Entry* n = find(e.window);
    if (!n) return;
    if (e.place == PlaceOnTop)
        raiseToTop(e.window);
    else
        restack(e.window, 0);
    sync(*n);
}

// A window leaving the root for a frame becomes that frame's client; a
// window coming back to the root (its manager let go of it) is a top-level
// window of its own again, at the top of the stack.
void Mirror::reparented(const XReparentEvent& e) {
    if (e.parent == conn_.root()) {
        if (Entry* frame = entryOfClient(e.window); frame && frame->id != e.window) {
            adoptClient(*frame, frame->id);
            sync(*frame);
        }
        if (find(e.window)) return;
        std::optional<WindowAttributes> a = ReadAttributes(conn_, {e.window})[0];
        if (!a) return;  // gone already
        Entry& n = add(e.window, *a);
        if (!n.inputOnly) {
            XWindow c = FindClients(conn_, {n.id}, kClientSearchDepth)[0];
            adoptClient(n, c ? c : n.id);
        }
        sync(n);
        return;
    }
    if (!find(e.window)) return;  // a move inside some window: not ours to follow
    remove(e.window);
    Entry* frame = find(rootChildOf(e.parent));
    if (!frame) return;
    adoptClient(*frame, e.window);
    sync(*frame);
}

void Mirror::propertyChanged(const XPropertyEvent& e) {
    const Atoms& a = conn_.atoms();
    if (e.window == conn_.root()) {
        if (e.atom == a.netSupportingWmCheck || e.atom == a.netSupported) readWmCheck();
        if (e.atom == a.netActiveWindow || e.atom == a.netSupportingWmCheck ||
            e.atom == a.netSupported)
            readActive();
        return;
    }
    Entry* n = entryOfClient(e.window);
    if (!n) return;
    ClientProps p = n->props;
    if (!RereadClientProp(conn_, e.window, e.atom, p) || p == n->props) return;
    n->props = p;
    sync(*n);
}

void Mirror::focusChanged() {
    if (!netActive_) readActive();
}

// ---- requests

// Only through the window manager (ICCCM WM_CHANGE_STATE), only for a
// managed window that its manager lets be minimized; docks and the desktop
// never.  The mirror learns the outcome from WM_STATE like anyone else.
bool Mirror::minimize(HWND hwnd) {
    for (auto& [id, e] : entries_) {
        if (e.hwnd != hwnd) continue;
        const ClientProps& p = e.props;
        if (!p.managed || p.desktopType || p.dockType || !p.minimizeAllowed.value_or(true))
            return false;
        return XIconifyWindow(conn_.display(), e.client, conn_.screen()) != 0;
    }
    return false;
}

bool Mirror::shows(const Entry& e) {
    return e.mapped && !e.inputOnly;
}

const std::vector<StackedWindow>& Mirror::stacked() const {
    stacked_.clear();
    for (XWindow id : order_) {
        const Entry& e = entries_.at(id);
        stacked_.push_back({id, shows(e), e.props.desktopType && !ours(e), ours_.isSprite(id)});
    }
    return stacked_;
}

SpritePlace Mirror::spritePlace() const {
    return SpritePlaceIn(stacked());
}

bool Mirror::spritesMisplaced() const {
    return SpritesMisplacedIn(stacked());
}

}  // namespace platform::x11

#include "platform/x11/window_props.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace platform::x11 {

namespace {

constexpr long kMaxLongs = 1024;  // far more than any list of states or actions

struct RawProperty {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    XPtr<unsigned char> data;
};

std::optional<RawProperty> Read(const Connection& conn, XWindow w, Atom prop, Atom type) {
    RawProperty p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(conn.display(), w, prop, 0, kMaxLongs, False, type, &p.type, &p.format,
                           &p.count, &after, &data) != Success)
        return std::nullopt;
    p.data.reset(data);
    if (p.type == 0) return std::nullopt;  // no such property
    return p;
}

std::string ReadText(const Connection& conn, XWindow w, Atom prop, Atom type) {
    auto p = Read(conn, w, prop, type);
    if (!p || p->format != 8 || !p->data) return {};
    return std::string(reinterpret_cast<const char*>(p->data.get()), p->count);
}

bool Contains(const std::optional<std::vector<unsigned long>>& list, Atom a) {
    return list && std::find(list->begin(), list->end(), a) != list->end();
}

void ReadWmState(const Connection& conn, XWindow w, ClientProps& props) {
    auto state = ReadLongs(conn, w, conn.atoms().wmState, conn.atoms().wmState);
    props.managed = state.has_value();
    props.iconicState = state && !state->empty() && (*state)[0] == IconicState;
}

void ReadNetState(const Connection& conn, XWindow w, ClientProps& props) {
    auto states = ReadLongs(conn, w, conn.atoms().netWmState, XA_ATOM);
    props.hidden = Contains(states, conn.atoms().netWmStateHidden);
}

void ReadType(const Connection& conn, XWindow w, ClientProps& props) {
    auto types = ReadLongs(conn, w, conn.atoms().netWmWindowType, XA_ATOM);
    props.desktopType = Contains(types, conn.atoms().netWmWindowTypeDesktop);
    props.dockType = Contains(types, conn.atoms().netWmWindowTypeDock);
}

void ReadActions(const Connection& conn, XWindow w, ClientProps& props) {
    auto actions = ReadLongs(conn, w, conn.atoms().netWmAllowedActions, XA_ATOM);
    props.minimizeAllowed.reset();
    if (actions) props.minimizeAllowed = Contains(actions, conn.atoms().netWmActionMinimize);
}

void ReadTitle(const Connection& conn, XWindow w, ClientProps& props) {
    props.title = ReadText(conn, w, conn.atoms().netWmName, conn.atoms().utf8String);
    if (props.title.empty()) props.title = ReadText(conn, w, XA_WM_NAME, AnyPropertyType);
}

// WM_CLASS is two strings, instance then class, each ending in a zero byte.
void ReadClass(const Connection& conn, XWindow w, ClientProps& props) {
    std::string both = ReadText(conn, w, XA_WM_CLASS, XA_STRING);
    auto split = both.find('\0');
    props.className = split == std::string::npos ? std::string() : both.substr(split + 1);
    if (auto end = props.className.find('\0'); end != std::string::npos)
        props.className.resize(end);
}

void ReadTransient(const Connection& conn, XWindow w, ClientProps& props) {
    auto owner = ReadLongs(conn, w, XA_WM_TRANSIENT_FOR, XA_WINDOW);
    props.transientFor = owner && !owner->empty() ? (*owner)[0] : 0;
}

}  // namespace

std::optional<std::vector<unsigned long>> ReadLongs(const Connection& conn, XWindow w, Atom prop,
                                                    Atom type) {
    auto p = Read(conn, w, prop, type);
    if (!p) return std::nullopt;
    std::vector<unsigned long> out;
    if (p->format == 32 && p->data) {
        // Xlib hands 32-bit items back as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(p->data.get());
        out.assign(items, items + p->count);
    }
    return out;
}

bool HasWmState(const Connection& conn, XWindow w) {
    return ReadLongs(conn, w, conn.atoms().wmState, conn.atoms().wmState).has_value();
}

ClientProps ReadClientProps(const Connection& conn, XWindow client) {
    ClientProps p;
    ReadWmState(conn, client, p);
    ReadNetState(conn, client, p);
    ReadType(conn, client, p);
    ReadActions(conn, client, p);
    ReadTitle(conn, client, p);
    ReadClass(conn, client, p);
    ReadTransient(conn, client, p);
    return p;
}

bool RereadClientProp(const Connection& conn, XWindow client, Atom property, ClientProps& props) {
    const Atoms& a = conn.atoms();
    if (property == a.wmState)
        ReadWmState(conn, client, props);
    else if (property == a.netWmState)
        ReadNetState(conn, client, props);
    else if (property == a.netWmWindowType)
        ReadType(conn, client, props);
    else if (property == a.netWmAllowedActions)
        ReadActions(conn, client, props);
    else if (property == a.netWmName || property == XA_WM_NAME)
        ReadTitle(conn, client, props);
    else if (property == XA_WM_CLASS)
        ReadClass(conn, client, props);
    else if (property == XA_WM_TRANSIENT_FOR)
        ReadTransient(conn, client, props);
    else
        return false;
    return true;
}

}  // namespace platform::x11

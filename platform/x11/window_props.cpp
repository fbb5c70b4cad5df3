/*
 * Reads the properties of client windows in batches and turns them into ClientProps. Reads lists
 * what to ask for, in the order of Slot; ReadProperties fetches it, and Apply translates one slot
 * at a time. ReadClientProps fills whole records, while RereadClientProp refreshes the part of a
 * record that one changed property affects. Both go through Apply, so a first read and a later
 * update follow the same rules.
 */
#include "platform/x11/window_props.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <array>

#include "platform/x11/batch_reads.h"

namespace platform::x11 {

namespace {

using Read = std::optional<Property>;

std::string TextOf(const Read& p) {
    return p && p->format == 8 ? p->bytes : std::string();
}

// Keeps two cases apart: nullopt when there was no property to read, an empty list when there was
// one but not in 32-bit format. Apply relies on this for managed and minimizeAllowed.
std::optional<std::vector<unsigned long>> LongsOf(const Read& p) {
    if (!p) return std::nullopt;
    return p->format == 32 ? p->longs : std::vector<unsigned long>();
}

bool Contains(const std::optional<std::vector<unsigned long>>& list, Atom a) {
    return list && std::find(list->begin(), list->end(), a) != list->end();
}

// The properties a client's state is read from, each in its slot of Reads.
enum Slot { kWmState, kNetState, kType, kActions, kNetName, kName, kClass, kTransient, kSlots };

struct Wanted {
    Atom property, type;
};

// The rows must follow the order of Slot, because results are looked up by slot number. WM_NAME is
// asked for with any type, as clients store it in more than one text encoding.
std::array<Wanted, kSlots> Reads(const Atoms& a) {
    return {{{a.wmState, a.wmState},
             {a.netWmState, XA_ATOM},
             {a.netWmWindowType, XA_ATOM},
             {a.netWmAllowedActions, XA_ATOM},
             {a.netWmName, a.utf8String},
             {XA_WM_NAME, AnyPropertyType},
             {XA_WM_CLASS, XA_STRING},
             {XA_WM_TRANSIENT_FOR, XA_WINDOW}}};
}

// What one property read says; the title takes both names, the EWMH one
// first.
void Apply(const Atoms& a, Slot slot, const Read& p, const Read& name, ClientProps& props) {
    switch (slot) {
        case kWmState: {
            auto state = LongsOf(p);
            // The presence of WM_STATE alone marks the client as managed, even if its value is
            // empty; the first long then tells whether it is iconic.
            props.managed = state.has_value();
            props.iconicState = state && !state->empty() && (*state)[0] == IconicState;
            break;
        }
        case kNetState:
            props.hidden = Contains(LongsOf(p), a.netWmStateHidden);
            break;
        case kType: {
            auto types = LongsOf(p);
            props.desktopType = Contains(types, a.netWmWindowTypeDesktop);
            props.dockType = Contains(types, a.netWmWindowTypeDock);
            break;
        }
        case kActions: {
            auto actions = LongsOf(p);
            // Three outcomes: unset when the client has no list of actions, false when the list
            // lacks minimize, true when it has it.
            props.minimizeAllowed.reset();
            if (actions) props.minimizeAllowed = Contains(actions, a.netWmActionMinimize);
            break;
        }
        case kNetName:
        case kName:
            props.title = TextOf(p);
            if (props.title.empty()) props.title = TextOf(name);
            break;
        case kClass: {
            // WM_CLASS is two strings, instance then class, each ending in a
            // zero byte.
            std::string both = TextOf(p);
            // For the bytes "roach\0Roach\0" split is 5, the rest from 6 is "Roach\0", and the cut
            // at its zero leaves "Roach". Without any zero byte the class name is empty.
            auto split = both.find('\0');
            props.className = split == std::string::npos ? std::string() : both.substr(split + 1);
            if (auto end = props.className.find('\0'); end != std::string::npos)
                props.className.resize(end);
            break;
        }
        case kTransient: {
            auto owner = LongsOf(p);
            props.transientFor = owner && !owner->empty() ? (*owner)[0] : 0;
            break;
        }
        case kSlots:
            break;
    }
}

}  // namespace

std::optional<std::vector<unsigned long>> ReadLongs(const Connection& conn, XWindow w, Atom prop,
                                                    Atom type) {
    return LongsOf(ReadProperties(conn, {{w, prop, type}})[0]);
}

bool HasWmState(const Connection& conn, XWindow w) {
    return HaveWmState(conn, {w})[0];
}

std::vector<bool> HaveWmState(const Connection& conn, const std::vector<XWindow>& windows) {
    std::vector<PropertyQuery> queries;
    queries.reserve(windows.size());
    // One query a window, in the same order, so that result i answers for window i.
    for (XWindow w : windows) queries.push_back({w, conn.atoms().wmState, conn.atoms().wmState});
    std::vector<Read> got = ReadProperties(conn, queries);
    std::vector<bool> out(windows.size());
    for (std::size_t i = 0; i < got.size(); ++i) out[i] = got[i].has_value();
    return out;
}

ClientProps ReadClientProps(const Connection& conn, XWindow client) {
    return ReadClientProps(conn, std::vector<XWindow>{client})[0];
}

std::vector<ClientProps> ReadClientProps(const Connection& conn,
                                         const std::vector<XWindow>& clients) {
    const auto reads = Reads(conn.atoms());
    std::vector<PropertyQuery> queries;
    queries.reserve(clients.size() * kSlots);
    for (XWindow w : clients)
        for (const Wanted& r : reads) queries.push_back({w, r.property, r.type});
    std::vector<Read> got = ReadProperties(conn, queries);
    std::vector<ClientProps> out(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // Each client has kSlots results in a row: with eight slots, kType (2) of the third client
        // is at 2 * 8 + 2 = 18.
        const Read* p = &got[i * kSlots];
        // kName gets no turn of its own: it would overwrite the EWMH title with WM_NAME. It is
        // handed along as the fallback instead.
        for (int s = 0; s < kSlots; ++s)
            if (s != kName) Apply(conn.atoms(), static_cast<Slot>(s), p[s], p[kName], out[i]);
    }
    return out;
}

bool RereadClientProp(const Connection& conn, XWindow client, Atom property, ClientProps& props) {
    const auto reads = Reads(conn.atoms());
    auto slot = std::find_if(reads.begin(), reads.end(),
                             [&](const Wanted& r) { return r.property == property; });
    // A property outside the table leaves props untouched, and false tells the caller so.
    if (slot == reads.end()) return false;
    // Either name can change the title: both are read again.
    auto s = static_cast<Slot>(slot - reads.begin());
    if (s == kName) s = kNetName;
    std::vector<PropertyQuery> queries{{client, reads[s].property, reads[s].type}};
    if (s == kNetName) queries.push_back({client, reads[kName].property, reads[kName].type});
    std::vector<Read> got = ReadProperties(conn, queries);
    // Only a title asks two queries; for the others this adds an empty second result, so that
    // got[1] exists.
    got.resize(2);
    Apply(conn.atoms(), s, got[0], got[1], props);
    return true;
}

}  // namespace platform::x11

/*
 * Reads properties, attributes with geometry, and children for whole lists of windows. Each of the
 * three functions makes the same two passes: the first sends the requests for every input and
 * keeps their cookies, the second takes the replies in the same order. So out[i] answers input i,
 * duplicates included, and an input that fails leaves its slot empty without moving the others.
 */
#include "platform/x11/batch_reads.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

namespace {

// Counted in 32-bit units whatever the property's format, so at most 4096 bytes are read; what
// lies beyond is left out.
constexpr std::uint32_t kMaxLongs = 1024;  // far more than any list of states or actions

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Xlib and XCB share one socket, and what Xlib has buffered goes out before XCB's requests: an
// XSelectInput made earlier takes effect before these reads.
xcb_connection_t* Xcb(const Connection& conn) {
    return XGetXCBConnection(conn.display());
}

// A failed request's error comes back with its reply, never to Xlib's
// error handler: a window gone in the meantime is simply absent.  The error
// is taken by reference: in Take(xcb_..._reply(c, cookie, &error), error) a
// copy could be made before the reply call sets it, and the error leak.
template <typename T>
Reply<T> Take(T* reply, xcb_generic_error_t*& error) {
    std::free(error);
    error = nullptr;
    return Reply<T>(reply);
}

}  // namespace

std::vector<std::optional<Property>> ReadProperties(const Connection& conn,
                                                    const std::vector<PropertyQuery>& queries) {
    xcb_connection_t* c = Xcb(conn);
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(queries.size());
    for (const PropertyQuery& q : queries)
        cookies.push_back(xcb_get_property(c, 0, static_cast<xcb_window_t>(q.window),
                                           static_cast<xcb_atom_t>(q.property),
                                           static_cast<xcb_atom_t>(q.type), 0, kMaxLongs));
    std::vector<std::optional<Property>> out(queries.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        auto reply = Take(xcb_get_property_reply(c, cookies[i], &error), error);
        // A window without the property still gets a reply, with type None; a null reply means
        // that the request failed.
        if (!reply || reply->type == XCB_NONE) continue;
        Property& p = out[i].emplace();
        p.type = reply->type;
        p.format = reply->format;
        int length = xcb_get_property_value_length(reply.get());
        const auto* value = static_cast<const unsigned char*>(xcb_get_property_value(reply.get()));
        // XCB packs the items as 32 bits each, where Xlib would give an array of long, so each is
        // widened on copying. The length is in bytes: 12 give 3 items.
        if (p.format == 32) {
            const auto* items = reinterpret_cast<const std::uint32_t*>(value);
            p.longs.assign(items, items + length / 4);
        } else if (p.format == 8) {
            p.bytes.assign(reinterpret_cast<const char*>(value), static_cast<std::size_t>(length));
        }
    }
    return out;
}

std::vector<std::optional<WindowAttributes>> ReadAttributes(const Connection& conn,
                                                            const std::vector<XWindow>& windows) {
    xcb_connection_t* c = Xcb(conn);
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> cookies;
    cookies.reserve(windows.size());
    for (XWindow w : windows)
        cookies.emplace_back(xcb_get_window_attributes(c, static_cast<xcb_window_t>(w)),
                             xcb_get_geometry(c, static_cast<xcb_drawable_t>(w)));
    std::vector<std::optional<WindowAttributes>> out(windows.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        // Both replies are taken before either is tested: one left unread would stay queued in
        // XCB.
        auto attrs = Take(xcb_get_window_attributes_reply(c, cookies[i].first, &error), error);
        error = nullptr;
        auto geometry = Take(xcb_get_geometry_reply(c, cookies[i].second, &error), error);
        if (!attrs || !geometry) continue;
        WindowAttributes& a = out[i].emplace();
        int border = geometry->border_width;
        // x and y are the border's outer corner while width leaves the border out: x 10, width 100
        // and border 2 give a right edge of 114. RectOf in mirror.cpp must agree, as it does the
        // same sum for events.
        a.rect = {geometry->x, geometry->y, geometry->x + geometry->width + 2 * border,
                  geometry->y + geometry->height + 2 * border};
        a.mapped = attrs->map_state != XCB_MAP_STATE_UNMAPPED;
        a.inputOnly = attrs->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    }
    return out;
}

std::vector<std::vector<XWindow>> ReadChildren(const Connection& conn,
                                               const std::vector<XWindow>& windows) {
    xcb_connection_t* c = Xcb(conn);
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (XWindow w : windows) cookies.push_back(xcb_query_tree(c, static_cast<xcb_window_t>(w)));
    std::vector<std::vector<XWindow>> out(windows.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        auto reply = Take(xcb_query_tree_reply(c, cookies[i], &error), error);
        if (!reply) continue;
        const xcb_window_t* kids = xcb_query_tree_children(reply.get());
        // Copied, for the ids lie inside the reply, which is freed at the end of this turn.
        out[i].assign(kids, kids + xcb_query_tree_children_length(reply.get()));
    }
    return out;
}

}  // namespace platform::x11

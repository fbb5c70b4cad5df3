// Keeping a surface for each window of ours that is shown, in line with the
// layer's table: made when it shows, moved, made again when its kind or
// size changes, destroyed when it hides or goes.  The pictures are kept
// apart from the surfaces, so a window hidden and shown again shows what it
// showed.
//
// Wayland gives a client no say over where its windows go, nor any way to
// keep other programs' windows from taking input: the About box is modal
// over our own windows (the core sends them nothing while it is up), but
// the user may go on working in any other window, unlike the old system's
// system-modal boxes.  The compositor places a box where it likes; the core
// keeps its own idea of where it is, and input on it is read against that
// idea (SurfaceMap), so a press lands on the control under the pointer.
#include "platform/wayland/own_surfaces.h"

#include <cctype>
#include <map>

#include "platform/core/desktop_events.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/icon_place.h"
#include "platform/wayland/own_surface.h"
#include "platform/wayland/surface_map.h"

namespace platform::wayland {

namespace {

constexpr char kMenuClass[] = "#32768";

struct Picture {
    gfx::Surface surface;
    gfx::Rect area;  // the screen rectangle it covers
};

}  // namespace

struct OwnSurfaces::Impl {
    Connection& conn;
    SurfaceMap& map;
    int scale;
    std::vector<std::string> unseen;  // upper-cased
    unsigned serial = 0;
    std::map<HWND, Picture> pictures;
    std::map<HWND, std::unique_ptr<OwnSurface>> shown;
    HWND syncing = 0;

    Impl(Connection& c, SurfaceMap& m, int s) : conn(c), map(m), scale(std::max(1, s)) {}

    std::optional<OwnSurface::Kind> kindOf(const OwnWindowView& w) const {
        for (const std::string& name : unseen)
            if (w.classKey == name) return std::nullopt;
        if (w.iconic) return OwnSurface::Kind::Icon;
        if (w.className == kMenuClass) return OwnSurface::Kind::Menu;
        return OwnSurface::Kind::Box;
    }

    // An icon carries its title below it.
    static gfx::Rect areaOf(const OwnWindowView& w, std::optional<OwnSurface::Kind> kind) {
        return kind == OwnSurface::Kind::Icon ? w.area : w.rect;
    }

    Picture& picture(HWND hwnd, const gfx::Rect& area, bool icon);
    void sync(HWND hwnd);
    void show(HWND hwnd, const OwnWindowView& w, OwnSurface::Kind kind);
    std::optional<IconPlace> iconPlace(HWND hwnd, const OwnWindowView& w);
    OwnSurface* menuParent(const gfx::Rect& menu, gfx::Rect& parentArea);
    int bufferScale() const {
        const auto& outs = conn.globals().outputs;
        return outs.empty() ? 1 : std::max(1, outs.front().scale);
    }
    void hide(HWND hwnd) {
        auto it = shown.find(hwnd);
        if (it == shown.end()) return;
        // A popup must go before the surface it belongs to (the compositor
        // ends the connection otherwise); a menu does not outlive its
        // window's change anyway, and is made again if still up.
        if (it->second->kind() != OwnSurface::Kind::Menu) hideMenus();
        it = shown.find(hwnd);
        map.erase(it->second->surface());
        shown.erase(it);
    }
    void hideMenus() {
        for (auto it = shown.begin(); it != shown.end();) {
            if (it->second->kind() != OwnSurface::Kind::Menu) {
                ++it;
                continue;
            }
            map.erase(it->second->surface());
            it = shown.erase(it);
        }
    }
};

// The picture of a window over this area, made or resized to fit it, with
// what it held kept where it still fits.  Where nothing is drawn yet, an
// icon is clear (the desktop shows around it) and a box is light grey, as
// on X11.
Picture& OwnSurfaces::Impl::picture(HWND hwnd, const gfx::Rect& area, bool icon) {
    Picture& p = pictures[hwnd];
    int w = std::max(1, area.width()), h = std::max(1, area.height());
    bool fresh = p.surface.width() != w || p.surface.height() != h;
    if (fresh) {
        gfx::Surface next(
            w, h, static_cast<gfx::Color>(icon ? gfx::kNoColor : std::uint8_t{gfx::LightGray}));
        next.copyFrom(p.surface, p.surface.bounds(), 0, 0, gfx::Region(next.bounds()));
        p.surface = std::move(next);
    }
    if (fresh || p.area != area) {
        p.area = area;
        // The title under an icon is the desktop's to draw, as on X11.
        if (icon) DrawIconTitleOf(hwnd, p.surface, -area.left, -area.top);
    }
    return p;
}

std::optional<IconPlace> OwnSurfaces::Impl::iconPlace(HWND hwnd, const OwnWindowView& w) {
    const auto& outs = conn.globals().outputs;
    if (outs.empty() || !conn.globals().layerShell) return std::nullopt;
    IconPlace place = PlaceIcon(w.area, scale, outs.front().rect);
    if (place.area != w.area) {
        // The core lays icons along the bottom of the whole screen; this one
        // lies on the first output, and the core must know where.
        IconShownAt(hwnd, w.rect.left + place.area.left - w.area.left,
                    w.rect.top + place.area.top - w.area.top);
    }
    return place;
}

// A menu opens from the box it lies on, else from the icon: a popup needs a
// parent surface of ours, and only a surface that has a role can be one.
OwnSurface* OwnSurfaces::Impl::menuParent(const gfx::Rect& menu, gfx::Rect& parentArea) {
    OwnSurface* icon = nullptr;
    for (auto& [hwnd, s] : shown) {
        if (s->kind() == OwnSurface::Kind::Box && s->area().contains(menu.left, menu.top)) {
            parentArea = s->area();
            return s.get();
        }
        if (s->kind() == OwnSurface::Kind::Icon) icon = s.get();
    }
    if (icon) parentArea = icon->area();
    return icon;
}

void OwnSurfaces::Impl::show(HWND hwnd, const OwnWindowView& w, OwnSurface::Kind kind) {
    const Globals& g = conn.globals();
    std::optional<IconPlace> place;
    if (kind == OwnSurface::Kind::Icon) {
        place = iconPlace(hwnd, w);
        if (!place) return;
    }
    gfx::Rect area = place ? place->area : areaOf(w, kind);
    Picture& p = picture(hwnd, area, kind == OwnSurface::Kind::Icon);
    auto s = std::make_unique<OwnSurface>(g, kind, p.surface, area, scale, bufferScale());
    switch (kind) {
        case OwnSurface::Kind::Icon:
            s->beIcon(g.outputs.front(), *place);
            break;
        case OwnSurface::Kind::Box:
            // The compositor's close (a title bar's button, Alt+F4) is the
            // box's own Close.
            s->beBox(w.title.empty() ? "SkitTrax" : std::string(w.title),
                     [hwnd] { PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
            break;
        case OwnSurface::Kind::Menu: {
            gfx::Rect parentArea;
            OwnSurface* parent = menuParent(area, parentArea);
            // The compositor ended the popup (a press elsewhere, which it
            // keeps to itself): the menu closes as Escape closes it.
            if (!parent || !s->beMenu(*parent, parentArea, serial,
                                      [hwnd] { PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0); }))
                return;
            break;
        }
    }
    map.set(s->surface(), SurfacePlace{hwnd, area.left, area.top, scale});
    shown[hwnd] = std::move(s);
}

void OwnSurfaces::Impl::sync(HWND hwnd) {
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w) {
        hide(hwnd);
        pictures.erase(hwnd);
        return;
    }
    std::optional<OwnSurface::Kind> kind = kindOf(*w);
    if (!kind || !w->visible || w->rect.empty()) {
        hide(hwnd);
        return;
    }
    auto it = shown.find(hwnd);
    if (it != shown.end()) {
        OwnSurface& s = *it->second;
        gfx::Rect area = areaOf(*w, kind);
        bool sameSize = area.width() == s.area().width() && area.height() == s.area().height();
        if (s.kind() == *kind && sameSize && *kind != OwnSurface::Kind::Menu) {
            gfx::Rect was = s.area();
            if (*kind == OwnSurface::Kind::Icon) {
                std::optional<IconPlace> place = iconPlace(hwnd, *w);
                if (place) s.moveIcon(*place);
            } else {
                s.moveTo(area);
            }
            picture(hwnd, s.area(), *kind == OwnSurface::Kind::Icon);
            if (*kind == OwnSurface::Kind::Icon && s.area() != was) {
                s.changed(gfx::Region(s.area()));  // its title, drawn anew
                s.push();
            }
            map.set(s.surface(), SurfacePlace{hwnd, s.area().left, s.area().top, scale});
            return;
        }
        // A menu that moves, or any window that changes its kind or size,
        // is made again: a popup's place and a toplevel's size are fixed
        // when they are made.
        if (s.kind() == *kind && s.area() == area) return;
        hide(hwnd);
    }
    show(hwnd, *w, *kind);
}

// ---- the desktop's calls

OwnSurfaces::OwnSurfaces(Connection& conn, SurfaceMap& map, int scale,
                         std::vector<std::string> unseenClasses)
    : impl_(std::make_unique<Impl>(conn, map, scale)) {
    for (std::string name : unseenClasses) {
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        impl_->unseen.push_back(std::move(name));
    }
}

OwnSurfaces::~OwnSurfaces() {
    impl_->hideMenus();
    for (auto& [hwnd, s] : impl_->shown) impl_->map.erase(s->surface());
}

DrawTarget OwnSurfaces::target(HWND topLevel) {
    std::optional<OwnWindowView> w = OwnTopLevel(topLevel);
    if (!w) return {};
    auto it = impl_->shown.find(topLevel);
    std::optional<OwnSurface::Kind> kind = impl_->kindOf(*w);
    gfx::Rect area = it != impl_->shown.end() ? it->second->area() : Impl::areaOf(*w, kind);
    Picture& p = impl_->picture(topLevel, area, kind == OwnSurface::Kind::Icon);
    return {&p.surface, p.area.left, p.area.top};
}

void OwnSurfaces::flushed(HWND topLevel, const gfx::Region& screenArea) {
    auto it = impl_->shown.find(topLevel);
    if (it == impl_->shown.end()) return;
    it->second->changed(screenArea);
    it->second->push();
}

void OwnSurfaces::windowChanged(HWND hwnd) {
    // Telling the core where the icon really is changes the window again.
    if (impl_->syncing == hwnd) return;
    HWND outer = std::exchange(impl_->syncing, hwnd);
    impl_->sync(hwnd);
    impl_->syncing = outer;
}

// The compositor places our windows, and a client hears of the pointer only
// over its own surfaces: neither Move from a system menu nor lining the
// icon up again by the layer could follow it.  A box dragged by its caption
// is moved by the compositor (captionPressed).
bool OwnSurfaces::userMovable(HWND) {
    return false;
}

// The core keeps the box where it was: a client is never told where the
// compositor puts its toplevels, and the surface's presses are measured from
// the picture's corner, which stays the window's corner in the core.
void OwnSurfaces::captionPressed(HWND hwnd, unsigned serial) {
    auto it = impl_->shown.find(hwnd);
    if (it == impl_->shown.end()) return;
    it->second->beginMove(serial);
}

void OwnSurfaces::pressSerial(unsigned serial) {
    impl_->serial = serial;
}

HWND OwnSurfaces::boxTitled(const std::string& title) const {
    HWND found = 0;
    for (const auto& [hwnd, s] : impl_->shown) {
        if (s->kind() != OwnSurface::Kind::Box || s->title() != title) continue;
        if (found) return 0;
        found = hwnd;
    }
    return found;
}

}  // namespace platform::wayland

#include "platform/x11/sprite_layer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <stdexcept>

#include "platform/x11/shape.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

SpriteLayer::SpriteLayer(Connection& conn, PictureWriter& writer, Scale scale, int screenWidth,
                         int screenHeight, std::function<void(XWindow)> created,
                         std::function<void(const gfx::Rect&)> erased)
    : conn_(conn),
      writer_(writer),
      scale_(scale),
      surface_(gfx::Surface::Sparse(screenWidth, screenHeight, gfx::kNoColor)),
      created_(std::move(created)),
      erased_(std::move(erased)) {
    if (!conn.hasShape()) throw std::runtime_error("the X server lacks the SHAPE extension");
    XGCValues values{};
    values.graphics_exposures = False;  // copies between pixmaps: no NoExpose event each
    gc_ = XCreateGC(conn.display(), conn.root(), GCGraphicsExposures, &values);
    icons_.emplace(conn, conn.root(), gc_, writer_, scale_.factor());
}

SpriteLayer::~SpriteLayer() {
    Display* d = conn_.display();
    icons_.reset();
    XFreeGC(d, gc_);  // also Xlib's own memory: needed even when the server has gone
    if (!conn_.alive()) return;
    for (const Shown& w : pool_) {
        XDestroyWindow(d, w.id);
        if (w.own) XFreePixmap(d, w.own);
    }
    XFlush(d);
}

void SpriteLayer::resize(int screenWidth, int screenHeight) {
    gfx::Surface resized = gfx::Surface::Sparse(screenWidth, screenHeight, gfx::kNoColor);
    gfx::Rect keep = surface_.bounds().intersect(resized.bounds());
    for (int y = keep.top; y < keep.bottom; ++y)
        for (int x = keep.left; x < keep.right; ++x) resized.set(x, y, surface_.at(x, y));
    surface_ = std::move(resized);
    changed_.intersect(surface_.bounds());
    // Every sprite is looked at again: one now partly off the screen is no
    // longer shown whole, one wholly off it is gone.
    for (Sprite& s : sprites_) {
        s.touched = true;
        s.rect = s.rect.intersect(surface_.bounds());
        if (s.rect.empty()) s.rect = {0, 0, 0, 0};
        changed_.add(s.rect);
    }
}

void SpriteLayer::changed(const gfx::Region& area) {
    gfx::Region a = area;
    a.intersect(surface_.bounds());
    changed_.add(a);
}

void SpriteLayer::spriteDrawn(const gfx::Rect& rect, const gfx::Icon* picture) {
    gfx::Rect r = rect.intersect(surface_.bounds());
    if (r.empty()) return;
    int icon = picture && r == rect ? icons_->entry(*picture) : IconPixmaps::kNone;
    // The newest sprite owns its whole rectangle: one drawn again moves to
    // the end.
    auto same = std::find_if(sprites_.begin(), sprites_.end(),
                             [&](const Sprite& s) { return s.rect == r; });
    Sprite s{r, icon, true, -1};
    if (same != sprites_.end()) {
        s.shown = same->shown;
        sprites_.erase(same);
    }
    sprites_.push_back(s);
}

int SpriteLayer::push(const std::function<SpritePlace()>& place) {
    if (!conn_.alive()) {
        changed_.clear();
        return 0;
    }
    if (changed_.empty() &&
        std::none_of(sprites_.begin(), sprites_.end(), [](const Sprite& s) { return s.touched; }))
        return 0;
    // Now and then the pages of the picture where sprites were and are no
    // longer go back to the system: most of the screen holds no sprite.
    if (++pushes_ % kPushesPerRelease == 0) surface_.releaseBlankPages();
    for (Sprite& s : sprites_)
        for (const gfx::Rect& c : changed_.rects())
            if (!s.touched && !s.rect.intersect(c).empty()) s.touched = true;
    changed_.clear();

    // First what each sprite a change touched now shows (sprite_plan.h).
    // The windows of those with nothing left are free for the sprites drawn
    // since.
    planned_.resize(sprites_.size());
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        planned_[i] = {sprites_[i].rect, sprites_[i].touched};
    PlanLooks(
        planned_, surface_,
        [this](std::size_t i) {
            return icons_->shownAt(sprites_[i].icon, surface_, sprites_[i].rect);
        },
        plan_);
    const std::vector<Look>& looks = plan_.looks;
    std::vector<int> freed;
    for (std::size_t i = sprites_.size(); i-- > 0;) {
        Sprite& s = sprites_[i];
        if (s.touched && looks[i] == Look::Gone && s.shown >= 0) {
            slots_[static_cast<std::size_t>(s.shown)].inUse = false;
            freed.push_back(s.shown);
            s.shown = -1;
        }
    }
    std::size_t before = pool_.size();
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i].touched && looks[i] != Look::Gone && sprites_[i].shown < 0)
            sprites_[i].shown = takeWindow(sprites_[i].icon, looks[i] == Look::Whole, freed);
    if (pool_.size() != before) placeNew(before, place);

    int moved = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        Sprite& s = sprites_[i];
        if (!s.touched || looks[i] == Look::Gone) continue;
        if (show(s, looks[i] == Look::Whole, plan_.parts[i])) ++moved;
        s.touched = false;
    }
    Display* d = conn_.display();
    for (int f : freed) {
        PoolSlot& w = slots_[static_cast<std::size_t>(f)];
        if (w.inUse || !w.mapped) continue;
        XUnmapWindow(d, pool_[static_cast<std::size_t>(f)].id);
        w.mapped = false;
    }
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (looks[i] == Look::Gone && sprites_[i].touched && erased_) erased_(sprites_[i].rect);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (!(looks[i] == Look::Gone && sprites_[i].touched)) sprites_[kept++] = sprites_[i];
    sprites_.resize(kept);
    return moved;
}

// A window for a sprite, as ChooseWindow picks it (a new one while the pool
// has room, so that the spares come to hold every picture and a turn mostly
// finds one ready).  A new picture is given to a window off the screen
// rather than to one on it: there its shape and background change unseen,
// and it is mapped at its new place before the old one goes, where a window
// on the screen would have the server repaint the desktop behind it twice,
// once for the new shape and once for the move.
int SpriteLayer::takeWindow(int icon, bool whole, const std::vector<int>& freed) {
    int found = ChooseWindow(slots_, icon, whole, freed, kMaxWindows);
    if (found >= 0) {
        slots_[static_cast<std::size_t>(found)].inUse = true;
        return found;
    }
    Display* d = conn_.display();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    a.background_pixmap = None;
    Shown w;
    w.id = XCreateWindow(d, conn_.root(), -32, -32, 1, 1, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixmap, &a);
    w.rect = {-32, -32, -31, -31};
    XStoreName(d, w.id, "SkitTrax roach");
    XClassHint cls{const_cast<char*>("skittrax"), const_cast<char*>("SkitTrax")};
    XSetClassHint(d, w.id, &cls);
    // Compositors that draw shadows leave this one without.
    SetCardinalList(conn_, w.id, conn_.atoms().comptonShadow, XA_CARDINAL, {0});
    // An override-redirect window of no type is one that wants the focus to
    // a Wayland compositor running XWayland (wlroots): sway gave it the
    // keyboard on every map, and what the user typed elsewhere was lost.  A
    // notification never takes the focus there.
    SetAtomList(conn_, w.id, conn_.atoms().netWmWindowType,
                {conn_.atoms().netWmWindowTypeNotification});
    pool_.push_back(w);
    slots_.push_back({IconPixmaps::kNone, true, false});
    if (created_) created_(w.id);
    return static_cast<int>(pool_.size() - 1);
}

// Returns whether a window already on the screen moved.
bool SpriteLayer::show(Sprite& s, bool whole, const std::vector<gfx::Rect>& part) {
    Display* d = conn_.display();
    bool moved = false;
    Shown& w = pool_[static_cast<std::size_t>(s.shown)];
    PoolSlot& slot = slots_[static_cast<std::size_t>(s.shown)];
    bool pictureChanged = false;
    if (whole) {
        if (slot.icon != s.icon) {
            XSetWindowBackgroundPixmap(d, w.id, icons_->picture(s.icon));
            SetBoundingShape(d, w.id, icons_->shape(s.icon), YXSorted);
            slot.icon = s.icon;
            pictureChanged = true;
        }
    } else {
        showOwnPicture(w, s.rect, part);
        slot.icon = IconPixmaps::kNone;
        pictureChanged = true;
    }
    if (w.rect != s.rect) {
        gfx::Rect to = scale_.up(s.rect);
        if (w.rect.width() == s.rect.width() && w.rect.height() == s.rect.height())
            XMoveWindow(d, w.id, to.left, to.top);
        else
            XMoveResizeWindow(d, w.id, to.left, to.top, static_cast<unsigned>(to.width()),
                              static_cast<unsigned>(to.height()));
        moved = slot.mapped;
        w.rect = s.rect;
    }
    if (!slot.mapped) {
        XMapWindow(d, w.id);  // a window being mapped paints its background
        slot.mapped = true;
    } else if (pictureChanged) {
        XClearWindow(d, w.id);
    }
    return moved;
}

// A sprite partly left: the window shows the surface's pixels in its
// rectangle, shaped to the part it owns.
void SpriteLayer::showOwnPicture(Shown& w, const gfx::Rect& rect,
                                 const std::vector<gfx::Rect>& part) {
    Display* d = conn_.display();
    const int n = scale_.factor();
    if (w.ownWidth < rect.width() * n || w.ownHeight < rect.height() * n) {
        if (w.own) XFreePixmap(d, w.own);
        w.ownWidth = std::max(w.ownWidth, rect.width() * n);
        w.ownHeight = std::max(w.ownHeight, rect.height() * n);
        w.own = XCreatePixmap(d, conn_.root(), static_cast<unsigned>(w.ownWidth),
                              static_cast<unsigned>(w.ownHeight),
                              static_cast<unsigned>(DefaultDepth(d, conn_.screen())));
    }
    writer_.put(w.own, gc_, surface_, rect, 0, 0, gfx::Black, n);
    XSetWindowBackgroundPixmap(d, w.id, w.own);
    request_.clear();
    AddShapeRects(part, -rect.left, -rect.top, scale_, request_);
    SetBoundingShape(d, w.id, request_);
}

// New windows start on top of the stack.  The first ones go where the layer
// belongs; later ones just above the pool's first window, one request each,
// among the others wherever those were put.
void SpriteLayer::placeNew(std::size_t from, const std::function<SpritePlace()>& place) {
    if (from == 0) return restack(place());
    for (std::size_t k = from; k < pool_.size(); ++k) {
        XWindowChanges c{};
        c.sibling = pool_.front().id;
        c.stack_mode = Above;
        XConfigureWindow(conn_.display(), pool_[k].id, CWSibling | CWStackMode, &c);
    }
}

void SpriteLayer::restack(const SpritePlace& place) {
    if (pool_.empty() || !conn_.alive()) return;
    Display* d = conn_.display();
    order_.clear();
    if (place.aboveDesktop) {
        XWindowChanges c{};
        c.sibling = place.aboveDesktop;
        c.stack_mode = Above;
        XConfigureWindow(d, pool_.front().id, CWSibling | CWStackMode, &c);
    } else if (place.belowWindow) {
        order_.push_back(place.belowWindow);
    } else {
        XLowerWindow(d, pool_.front().id);
    }
    for (const Shown& w : pool_) order_.push_back(w.id);
    if (order_.size() > 1) XRestackWindows(d, order_.data(), static_cast<int>(order_.size()));
}

}  // namespace platform::x11

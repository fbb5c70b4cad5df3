// The real desktop on a Wayland compositor: the layer's core running below
// the user's windows.
//
// This is the Desktop the core talks to, and it talks back only through
// desktop_events.h, as the X11 desktop does.  The sprites the program draws
// on the desktop window go to the sprite layer (a layer-shell surface per
// output, below every window); our own windows are surfaces of their own
// (own_surfaces.h); presses and keys come from the seat.
//
// A Wayland client cannot see other clients' windows, so the windows that
// hide the roaches come from a WindowSource that speaks the compositor's own
// side channel.  Where the source sends notices (a window opened, closed,
// focused) the list is asked for at once; what it does not tell (sway says
// nothing when a floating window moves) is found by asking again every
// kPollBusyMs while roaches are out, every kPollRestMs while all hide.
//
// Its clock is the monotonic clock in milliseconds, with timers on the same
// grid as on X11.  idle() sends what changed, handles what the compositor
// sent, and sleeps on the display's descriptor, the source's and the
// signals' until one has something or the next timer or poll is due.
//
// With a trace (SKITTRAX_WAYLAND_TRACE), it writes the X11 desktop's lines
// where the two do the same: start, draw, resize, signal, and counts of
// wake-ups and of the window source's polls.
//
// Ending: a signal or a lost compositor posts the program's own Close
// command to its main window, so the normal teardown runs; a second request,
// or having no main window, ends every message loop at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/desktop.h"
#include "platform/core/event_loop.h"
#include "platform/core/signals.h"
#include "platform/core/sprite_damage.h"
#include "platform/core/trace.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/foreign_sync.h"
#include "platform/wayland/foreign_toplevels.h"
#include "platform/wayland/keyboard.h"
#include "platform/wayland/own_surfaces.h"
#include "platform/wayland/seat.h"
#include "platform/wayland/sprite_layer.h"
#include "platform/wayland/surface_map.h"
#include "platform/wayland/window_source.h"

namespace platform::wayland {

class WaylandDesktop : public Desktop {
public:
    // scale: logical pixels per pixel of the program's.
    // unseenClasses: the program's windows that are never shown (own_surfaces.h).
    // trace: may be null.
    WaylandDesktop(Connection& conn, EndSignals& signals, int scale, std::string mainClass,
                   std::vector<std::string> unseenClasses, std::unique_ptr<WindowSource> source,
                   Trace* trace = nullptr);
    ~WaylandDesktop() override;

    // Once the layer's context is current: reads the compositor's windows
    // and shows the layer.
    void start();
    // After the program has ended: sends the last changes.
    void finish();
    // Sprites drawn on the desktop since the start.
    long draws() const { return draws_; }
    // The layer's input, for the keyboard.
    Seat& seat() { return seat_; }

    int screenWidth() const override { return layer_.width(); }
    int screenHeight() const override { return layer_.height(); }
    std::uint32_t now() override;
    std::uint32_t timerDue(std::uint32_t now, std::uint32_t interval) override {
        return TimerDueOnGrid(now, interval);
    }
    std::int64_t timeSeconds() override;
    bool idle(std::optional<std::uint32_t> deadline) override;
    DrawTarget target(HWND topLevel) override;
    void flushed(HWND topLevel, const gfx::Region& screenArea) override;
    void windowChanged(HWND hwnd) override { own_.windowChanged(hwnd); }
    bool userMovable(HWND hwnd) override { return own_.userMovable(hwnd); }
    bool minimizeForeign(HWND hwnd) override { return toplevels_.minimize(hwnd); }
    // No Wayland protocol that a compositor here offers rings a bell: a
    // press on a roach is silent.
    void beep() override {}
    void spriteDrawn(HICON icon, const gfx::Icon& picture, int x, int y) override;
    std::uint8_t desktopFill() const override { return gfx::kNoColor; }

    // How often the window source is asked while roaches are out, and while
    // all of them hide (none drawn for kRestAfterMs).
    static constexpr std::int32_t kPollBusyMs = 100;
    static constexpr std::int32_t kPollRestMs = 500;
    static constexpr std::int32_t kRestAfterMs = 1000;

private:
    // The seat's keyboard events, read with the keymap it sent.
    class Keys final : public KeyboardSink {
    public:
        Keys(WaylandDesktop& desktop, Input& input) : desktop_(desktop), keyboard_(input) {}
        void keymap(std::uint32_t format, int fd, std::uint32_t size) override {
            keyboard_.keymap(format, fd, size);
        }
        void leave(wl_surface*) override { keyboard_.leave(); }
        void key(std::uint32_t key, bool pressed, Input&) override {
            keyboard_.key(key, pressed, desktop_.now());
        }
        void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                       std::uint32_t group) override {
            keyboard_.modifiers(depressed, latched, locked, group);
        }
        void repeatInfo(std::int32_t rate, std::int32_t delay) override {
            keyboard_.repeatInfo(rate, delay);
        }
        Keyboard& keyboard() { return keyboard_; }

    private:
        WaylandDesktop& desktop_;
        Keyboard keyboard_;
    };

    bool connected() const;
    bool dispatch();
    void wait(std::optional<std::uint32_t> deadline);
    bool pollWindows();
    void placeOwnBoxes(const WindowList& windows);
    std::uint32_t nextPoll() const;
    void outputsChanged();
    void requestEnd();
    void trace(const char* event, nlohmann::ordered_json fields = {});

    Connection& conn_;
    EndSignals& signals_;
    Trace* trace_;
    int scale_;
    SurfaceMap map_;
    SpriteLayer layer_;
    Seat seat_;
    OwnSurfaces own_;
    Keys keys_;
    ForeignToplevels toplevels_;
    std::unique_ptr<WindowSource> source_;
    ForeignSync sync_;
    EndRequest end_;
    bool outputsDirty_ = false;
    bool pollNow_ = true;
    std::uint32_t polledAt_ = 0;
    std::uint32_t drawnAt_ = 0;
    long draws_ = 0;
    SpriteDamage sprites_;  // sprites drawn on the desktop since its last flush
};

}  // namespace platform::wayland

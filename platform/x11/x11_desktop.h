// The real desktop: the layer's core running on the user's X session.
//
// This is the Desktop the core talks to, and it talks back only through
// desktop_events.h: the sprites the program draws arrive through
// spriteDrawn; the screen's size, our windows moved by a manager, the keys
// and the pointer, and other programs' windows go back through the calls
// there.  Its clock is the monotonic clock in milliseconds; timer deadlines
// lie on a grid (see timerDue), so that roaches of one speed step in one
// wake-up.  When the message loop runs dry, idle() handles every X event
// already received (through a table indexed by event type, each handler a
// line or two), sends the sprite layer's changes, and then sleeps
// (event_loop.h) on the X connections and the signal descriptor until
// input, a signal or the next timer.  The mirror keeps the layer's window
// table true to the X stacking order; the sprite layer shows what the
// program draws on the desktop; a press on a sprite becomes the same button
// message on the desktop window that the simulated desktop posts.  Which X
// windows are ours is one table (our_windows.h) that the mirror, the sprite
// layer and our own windows share.
//
// Ending: a signal, a lost connection or the loss of the instance lock
// posts the program's own Close command to its main window, so the normal
// teardown runs (every roach released, the desktop repainted); a second
// request, or having no main window, ends every message loop at once.
//
// The program's own windows (its icon, menu, boxes and dialogs) are real X
// windows (own_windows.h); the pointer and the keys that reach them, or a
// sprite, become the layer's input there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/sprite_damage.h"
#include "platform/core/events.h"
#include "platform/core/event_loop.h"
#include "platform/x11/mirror.h"
#include "platform/x11/monitors.h"
#include "platform/x11/own_windows.h"
#include "platform/core/signals.h"
#include "platform/x11/single_instance.h"
#include "platform/x11/sprite_layer.h"
#include "platform/core/trace.h"

namespace platform::x11 {

class X11Desktop : public Desktop {
public:
    // unseenClasses: the program's classes whose windows are never shown.
    // watch: a second connection to the same display, on which the window
    // tree is followed.  scale: the screen's pixels per pixel of the
    // program's (scale.h); the program sees a screen that many times smaller.
    X11Desktop(Connection& conn, Connection& watch, InstanceLock& lock, EndSignals& signals,
               Scale scale, std::string mainClass, std::vector<std::string> unseenClasses,
               Trace* trace);

    // Once the layer's context is current: reads the window tree and shows
    // the layer.
    void start();
    // After the program has ended: sends the last changes.
    void finish();
    // What the core reports that the trace records: windows minimized.
    EventSink& events() { return sink_; }
    // Sprites drawn on the desktop since the start.
    long draws() const { return draws_; }

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    std::uint32_t now() override;
    std::uint32_t timerDue(std::uint32_t now, std::uint32_t interval) override;
    std::int64_t timeSeconds() override;
    bool idle(std::optional<std::uint32_t> deadline) override;
    DrawTarget target(HWND topLevel) override;
    void flushed(HWND topLevel, const gfx::Region& screenArea) override;
    void windowChanged(HWND hwnd) override;
    bool minimizeForeign(HWND hwnd) override;
    bool userMovable(HWND hwnd) override { return own_.userMovable(hwnd); }
    void beep() override;
    void spriteDrawn(HICON icon, const gfx::Icon& picture, int x, int y) override;
    std::uint8_t desktopFill() const override { return gfx::kNoColor; }

private:
    class Sink : public EventSink {
    public:
        explicit Sink(X11Desktop& d) : d_(d) {}
        void minimized(HWND hwnd) override;

    private:
        X11Desktop& d_;
    };

    bool handlePending();
    void dispatch(XEvent& e);
    void wait(std::optional<std::uint32_t> deadline);

    void onButton(XEvent& e);
    void onCreate(XEvent& e);
    void onDestroy(XEvent& e);
    void onMap(XEvent& e);
    void onUnmap(XEvent& e);
    void onConfigure(XEvent& e);
    void onReparent(XEvent& e);
    void onCirculate(XEvent& e);
    void onProperty(XEvent& e);
    void onFocus(XEvent& e);
    void onSelectionClear(XEvent& e);

    bool answerMark();
    void requestEnd();
    int pushSprites();  // the sprite layer's changes sent; how many windows moved
    void keepSpritesInPlace();
    bool connected() const;
    void resizeScreen(int width, int height);
    void readMonitors();
    void trace(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    Connection& conn_;
    Connection& watch_;
    InstanceLock& lock_;
    EndSignals& signals_;
    Scale scale_;
    Trace* trace_;
    int width_, height_;  // the program's screen
    Monitors monitors_;   // as the core last heard of them
    PictureWriter writer_;  // palette to X pixels, for the layer and our windows
    OurWindows ours_;
    SpriteLayer layer_;
    Mirror mirror_;
    Sink sink_{*this};
    OwnWindows own_;
    std::map<HWND, std::pair<gfx::Rect, bool>> traced_;  // own windows as last traced
    bool stackingChanged_ = false;
    bool echoesDue_ = false;  // our sprite windows moved: their configure notices come back
    bool watchDue_ = true;    // the window tree's connection is read on this wake-up
    std::uint32_t watchRead_ = 0;  // when it was read last (now())
    std::uint32_t lastLowered_ = 0;
    enum class Mark { Unasked, Asked, Answered } mark_ = Mark::Unasked;  // the trace's mark (SIGUSR1)
    EndRequest end_;
    long draws_ = 0;
    SpriteDamage sprites_;  // sprites drawn on the desktop since its last flush
};

}  // namespace platform::x11

// The simulated desktop: a screen-sized framebuffer, a virtual clock and
// whoever drives it.
//
// Nothing here happens on its own.  When the message loop runs dry it calls
// idle(); the desktop hands that to its driver (the scenario driver, the demo
// recorder or the playground), which injects input, moves the clock to the
// next deadline, or says that nothing more will happen.  Without a driver
// the clock simply jumps to the next timer.
#pragma once

#include <functional>

#include "platform/core/desktop.h"

namespace platform::sim {

class SimDesktop : public Desktop {
public:
    using IdleHandler = std::function<bool(std::optional<std::uint32_t> deadline)>;

    SimDesktop(int width, int height);

    int screenWidth() const override { return screen_.width(); }
    int screenHeight() const override { return screen_.height(); }
    std::uint32_t now() override { return now_; }
    std::int64_t timeSeconds() override { return epoch_ + now_ / 1000; }
    void setEpoch(std::int64_t seconds) { epoch_ = seconds; }
    bool idle(std::optional<std::uint32_t> deadline) override;
    DrawTarget target(HWND) override { return {&screen_, 0, 0}; }
    void flushed(HWND, const gfx::Region&) override {}
    void beep() override;
    void spriteDrawn(HICON icon, const gfx::Icon&, int x, int y) override {
        if (onSprite_) onSprite_(icon, x, y);
    }

    void setIdleHandler(IdleHandler h) { idle_ = std::move(h); }
    void setClock(std::uint32_t ms) { now_ = ms; }
    void setBeepHandler(std::function<void()> h) { onBeep_ = std::move(h); }
    void setSpriteHandler(std::function<void(HICON, int, int)> h) { onSprite_ = std::move(h); }
    gfx::Surface& screen() { return screen_; }
    const gfx::Surface& screen() const { return screen_; }

private:
    gfx::Surface screen_;
    std::uint32_t now_ = 0;
    std::int64_t epoch_ = 0;
    IdleHandler idle_;
    std::function<void()> onBeep_;
    std::function<void(HICON, int, int)> onSprite_;
};

}  // namespace platform::sim

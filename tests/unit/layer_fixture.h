// A fresh layer on a simulated desktop, for tests of the layer itself: a
// context made current, its desktop window installed, and helpers to make
// plain windows with a recording window procedure.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/session.h"
#include "platform/core/ticks.h"
#include "platform/sim/sim_desktop.h"

struct Delivery {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

class LayerTest : public ::testing::Test {
protected:
    LayerTest() : desk(640, 480), context(desk), scope(context) {
        platform::InstallDesktopWindow(context);
        log().clear();
        hook() = nullptr;
    }

    // Every message a test window receives, in order.
    static std::vector<Delivery>& log() {
        static std::vector<Delivery> l;
        return l;
    }
    // Runs first for every message of a test window; return true to stop there.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM)>& hook() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM)> h;
        return h;
    }

    static LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        log().push_back({h, m, w});
        if (hook() && hook()(h, m, w, l)) return 0;
        return DefWindowProc(h, m, w, l);
    }

    void RegisterTestClass(const char* name = "Test", HBRUSH brush = 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = name;
        wc.hbrBackground = brush;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    HWND Popup(int x, int y, int w, int h, const char* cls = "Test") {
        HWND hwnd = CreateWindow(cls, "", WS_POPUP, x, y, w, h, 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOWNA);
        return hwnd;
    }

    // Pumps messages until nothing is pending and no timer is due by `ms`
    // from now; the clock then stands at that time.
    void RunFor(std::uint32_t ms) {
        std::uint32_t until = desk.now() + ms;
        desk.setIdleHandler([&, until](std::optional<std::uint32_t> d) {
            if (d && platform::TickReached(until, *d)) {
                desk.setClock(*d);
                return true;
            }
            desk.setClock(until);
            return false;
        });
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        context.ended = false;
        desk.setIdleHandler(nullptr);
    }

    std::vector<UINT> MessagesOf(HWND h, std::initializer_list<UINT> only) {
        std::vector<UINT> out;
        for (const Delivery& d : log())
            if (d.hwnd == h)
                for (UINT m : only)
                    if (d.message == m) out.push_back(m);
        return out;
    }

    platform::sim::SimDesktop desk;
    platform::Context context;
    platform::ContextScope scope;
};

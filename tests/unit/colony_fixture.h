// The program's own code on a simulated desktop, without its entry: the
// colony globals set as the main window's creation sets them, a main window
// shown as an icon, and roaches placed exactly where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include "colony/observe.h"
#include "colony/random.h"
#include "colony/sprites.h"
#include "colony/state.h"
#include "platform/core/context.h"
#include "platform/core/session.h"
#include "platform/sim/sim_desktop.h"
#include "resources/resource_script.h"
#include "roach/roach.h"

// The generator, written again here so the tests check the program's.
struct Draws {
    std::uint32_t state;
    int next() {
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

class ColonyTest : public ::testing::Test {
protected:
    ColonyTest() : desk(640, 480), context(desk), scope(context) {
        context.resources = &ProgramResources();
        platform::InstallDesktopWindow(context);
        ResetColonyState();
        appInstance = 0x200;
        screenWidth = 640, screenHeight = 480, iconWidth = 32, iconHeight = 32;
        desktopWindow = GetDesktopWindow();
        EXPECT_TRUE(RegisterRoachClass());
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "SKITTRAX";
        wc.hInstance = appInstance;
        RegisterClass(&wc);
        mainWindow = CreateWindow("SKITTRAX", "SkitTrax", WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 0, 0,
                                  0, appInstance, nullptr);
        ShowWindow(mainWindow, SW_SHOWMINNOACTIVE);
        LoadSprites();
        roachSpeed = 100;
        wanderInterval = 15000;
    }
    ~ColonyTest() override { ResetColonyState(); }

    // A roach in the next slot, its slot rectangle at (x, y), startled there.
    std::uint16_t AddRoachAt(int x, int y) {
        std::uint16_t i = roachCount;
        creatingIndex = i;
        roachWindows[i] = CreateRoach(i);
        SetSlot(i, x, y);
        roachCount = static_cast<std::uint16_t>(i + 1);
        return i;
    }
    static void SetSlot(std::uint16_t i, int x, int y) {
        roachSlots[i] = {static_cast<std::int16_t>(x),
                         static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(x + 32),
                         static_cast<std::int16_t>(y + 32),
                         0,
                         0};
    }
    static RoachData* Data(std::uint16_t i) {
        return static_cast<RoachData*>(LocalLock(GetProp(roachWindows[i], ROACH_PROPERTY)));
    }
    static int Step(std::uint16_t i) {
        RoachData* r = Data(i);
        int arrived = StepRoach(roachWindows[i], r, roachCount);
        LocalUnlock(GetProp(roachWindows[i], ROACH_PROPERTY));
        return arrived;
    }
    HWND Window(int x, int y, int w, int h) {
        static bool registered = false;
        if (!registered || !context.classes.count("APP")) {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "App";
            RegisterClass(&wc);
            registered = true;
        }
        HWND hwnd = CreateWindow("App", "App", WS_OVERLAPPEDWINDOW, x, y, w, h, 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }

    platform::sim::SimDesktop desk;
    platform::Context context;
    platform::ContextScope scope;
};

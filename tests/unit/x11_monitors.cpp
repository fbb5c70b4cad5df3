// Which monitors the X11 desktop tells the core of, in the program's pixels.
#include <gtest/gtest.h>

#include "platform/x11/monitors.h"

namespace platform::x11 {
namespace {

// At --scale n a monitor is the program's pixels that lie wholly on it, so
// that a sprite at its edge is never half on the dead area.
TEST(X11Monitors, AMonitorInProgramPixelsIsThePixelsWhollyOnIt) {
    struct Case {
        int scale;
        gfx::Rect screen, program;
    };
    const Case cases[] = {
        {1, {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}},
        {2, {1920, 0, 2560, 1440}, {960, 0, 1280, 720}},
        {2, {1, 1, 7, 5}, {1, 1, 3, 2}},
        {3, {1366, 0, 3286, 1080}, {456, 0, 1095, 360}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsideInProgramPixels(c.screen, Scale(c.scale)), c.program)
            << "scale " << c.scale << " left " << c.screen.left;
}

}  // namespace
}  // namespace platform::x11

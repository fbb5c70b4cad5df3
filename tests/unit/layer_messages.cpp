// The message core: order of delivery, re-entry through SendMessage, modal
// loops that keep timers and paints flowing, and the quit request.
#include "platform/core/msgbox.h"
#include "tests/unit/layer_fixture.h"

namespace {

// Sends windows posted, sent, paint, timer and quit messages and checks the order they arrive in.
// The tests read the fixture's log or act from its hook, which runs inside the window procedure
// after the message is logged. A message box runs a loop of its own, so the tests that open one
// install an idle handler to move the clock there.
class Messages : public LayerTest {};

TEST_F(Messages, PostedBeforePaintBeforeTimerThenQuit) {
    RegisterTestClass();
    HWND a = Popup(10, 10, 50, 50);
    SetTimer(a, 7, 0, 0);
    RunFor(0);  // the first paint and the 0 ms tick
    log().clear();
    // Requested in the reverse of the expected order, so delivery in order of request would fail
    // the checks. Id 7 is already armed, so this re-arms it with 10 ms.
    SetTimer(a, 7, 10, 0);
    InvalidateRect(a, nullptr, FALSE);
    PostMessage(a, WM_USER + 5, 1, 0);
    PostMessage(a, WM_USER + 5, 2, 0);
    RunFor(10);
    ASSERT_GE(log().size(), 4u);
    EXPECT_EQ(log()[0].message, WM_USER + 5);
    EXPECT_EQ(log()[0].wParam, 1);
    EXPECT_EQ(log()[1].wParam, 2);
    EXPECT_EQ(log()[2].message, WM_PAINT);
    EXPECT_EQ(log()[3].message, WM_TIMER);
}

TEST_F(Messages, QuitEndsTheLoopBeforePaintsAndTimers) {
    RegisterTestClass();
    HWND a = Popup(10, 10, 50, 50);
    SetTimer(a, 1, 0, 0);
    // A first paint and a 0 ms tick are already waiting, yet the next GetMessage must return the
    // quit.
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(Messages, SendMessageRunsAtOnceEvenInsideAHandler) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10), b = Popup(20, 0, 10, 10);
    log().clear();
    hook() = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h == a && m == WM_USER) SendMessage(b, WM_USER + 1, 0, 0);
        return false;
    };
    // Nothing pumps messages before the checks, so the second entry can only come from the nested
    // send.
    SendMessage(a, WM_USER, 0, 0);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0].hwnd, a);
    EXPECT_EQ(log()[1].hwnd, b);  // handled before SendMessage(a) returned
}

TEST_F(Messages, MessageBoxInsideCreateKeepsTimersAndPaintsFlowing) {
    RegisterTestClass();
    HWND other = Popup(300, 300, 40, 40);
    SetTimer(other, 1, 100, 0);
    int ticksDuringBox = 0, result = 0;
    hook() = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_CREATE) {
            // Each idle call jumps to the next due time: 100, 200, then 300. After the third tick
            // the next call answers the box instead, so the clock stays at 300.
            desk.setIdleHandler([&](std::optional<std::uint32_t> d) {
                if (ticksDuringBox >= 3) return platform::AnswerTopBox(true);
                desk.setClock(*d);
                return true;
            });
            result = MessageBox(h, "inside WM_CREATE", "Box", MB_OK | MB_ICONINFORMATION);
            desk.setIdleHandler(nullptr);
        }
        if (h == other && m == WM_TIMER) ++ticksDuringBox;
        return false;
    };
    HWND created = CreateWindow("Test", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_NE(created, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ticksDuringBox, 3);
    EXPECT_EQ(desk.now(), 300u);
}

TEST_F(Messages, NestedLoopHandsTheQuitRequestOn) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    SetTimer(a, 1, 5, 0);
    hook() = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h == a && m == WM_TIMER) PostQuitMessage(0);
        return false;
    };
    // Jumps to the tick at 5 ms, whose handler asks to quit while the box's loop is running.
    desk.setIdleHandler([&](std::optional<std::uint32_t> d) {
        desk.setClock(*d);
        return true;
    });
    int r = MessageBox(a, "quit me", "Box", MB_OK);
    EXPECT_EQ(r, IDOK);  // the box went away with the quit request
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));  // which the outer loop then sees
    desk.setIdleHandler(nullptr);
}

}  // namespace

// Timers: a limit on how many, interval 0, one pending tick however late,
// and nothing left after KillTimer.
#include "tests/unit/layer_fixture.h"

namespace {

class Timers : public LayerTest {};

TEST_F(Timers, LimitReachedGivesZeroAndRearmingDoesNotCount) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    context.faults.timerLimit = 2;
    EXPECT_NE(SetTimer(a, 1, 100, 0), 0);
    EXPECT_NE(SetTimer(a, 2, 100, 0), 0);
    EXPECT_EQ(SetTimer(a, 3, 100, 0), 0);
    EXPECT_NE(SetTimer(a, 1, 50, 0), 0);  // the same id again is a re-arming
    KillTimer(a, 2);
    EXPECT_NE(SetTimer(a, 3, 100, 0), 0);
}

TEST_F(Timers, ZeroIntervalFiresAtTheNextOpportunityWithoutSpinning) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    RunFor(0);
    log().clear();
    SetTimer(a, 1, 0, 0);
    RunFor(0);
    EXPECT_EQ(MessagesOf(a, {WM_TIMER}).size(), 1u);  // the clock did not move
    RunFor(5);
    EXPECT_EQ(MessagesOf(a, {WM_TIMER}).size(), 6u);  // then at most one a millisecond
}

TEST_F(Timers, OneTickPerArmingWhenKilledFirst) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    int ticks = 0;
    hook() = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h == a && m == WM_TIMER) {
            ++ticks;
            KillTimer(a, 1);
        }
        return false;
    };
    SetTimer(a, 1, 100, 0);
    RunFor(1000);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, ALateLoopGetsOneTickNotABacklog) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    RunFor(0);
    log().clear();
    SetTimer(a, 1, 10, 0);
    desk.setClock(desk.now() + 95);  // the loop was away for nine intervals
    RunFor(0);
    EXPECT_EQ(MessagesOf(a, {WM_TIMER}).size(), 1u);
}

// The clock is 32-bit milliseconds and wraps after 49.7 days: a timer due
// just before the wrap comes before one due just after it, each on time.
TEST_F(Timers, TimersAcrossTheClocksWrapFireInTheirOrderAndOnTime) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    RunFor(0);
    desk.setClock(0xFFFFFF00u);
    std::vector<std::pair<WPARAM, std::uint32_t>> fired;
    hook() = [&](HWND h, UINT m, WPARAM id, LPARAM) {
        if (h == a && m == WM_TIMER) {
            fired.emplace_back(id, desk.now());
            KillTimer(a, static_cast<UINT>(id));
        }
        return false;
    };
    SetTimer(a, 2, 300, 0);  // due at 0x2C, after the wrap
    SetTimer(a, 1, 100, 0);  // due at 0xFFFFFF64, before it
    RunFor(400);
    EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, std::uint32_t>>{{1, 0xFFFFFF64u}, {2, 0x2Cu}}));
}

TEST_F(Timers, DestroyedWindowLosesItsTimers) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    SetTimer(a, 1, 10, 0);
    DestroyWindow(a);
    EXPECT_TRUE(context.timers.empty());
}

}  // namespace

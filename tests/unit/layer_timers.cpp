// Timers: a limit on how many, interval 0, one pending tick however late,
// the order of deadlines across the clock's wrap, and nothing left after
// KillTimer.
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

// 49.7 days into a session the clock passes 0xFFFFFFFF: a deadline just before
// the wrap still comes before one just after it.
TEST_F(Timers, DeadlinesAcrossTheClocksWrapComeInClockOrder) {
    RegisterTestClass();
    HWND late = Popup(0, 0, 10, 10);
    HWND soon = Popup(20, 0, 10, 10);
    desk.setClock(0xFFFFFF00u);
    RunFor(0);
    log().clear();
    SetTimer(late, 1, 0x200, 0);  // due at 0x100, after the wrap
    SetTimer(soon, 1, 0x80, 0);   // due at 0xFFFFFF80
    std::vector<std::pair<HWND, std::uint32_t>> ticks;
    hook() = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_TIMER) ticks.emplace_back(h, desk.now());
        return false;
    };
    RunFor(0x200);
    const std::vector<std::pair<HWND, std::uint32_t>> expected = {
        {soon, 0xFFFFFF80u}, {soon, 0x0u}, {soon, 0x80u}, {late, 0x100u}, {soon, 0x100u}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(Timers, DestroyedWindowLosesItsTimers) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    SetTimer(a, 1, 10, 0);
    DestroyWindow(a);
    EXPECT_TRUE(context.timers.empty());
}

}  // namespace

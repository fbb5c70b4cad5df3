// Questions about windows: which one is under a point, what lies below,
// whose parent, and handles that do not come back while a stale one could
// still be used.
#include "platform/core/internal.h"
#include "tests/unit/layer_fixture.h"

namespace {

// Builds small sets of windows and asks the layer about them: hit testing, stacking order,
// parents, handles, window procedures, class names and properties. Most answers come straight from
// the calls, with no message loop run. Where windows overlap, the order of creation matters,
// because a new popup goes on top of the earlier ones.
class Windows : public LayerTest {};

TEST_F(Windows, WindowFromPointFindsChildrenAndSkipsHiddenWindows) {
    RegisterTestClass();
    HWND back = Popup(0, 0, 300, 300);
    HWND child =
        CreateWindow("Test", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, back, 0, 0, nullptr);
    // Created last and covering 0..100, it would take the point 20,20 from the child if hidden
    // windows counted.
    HWND hidden =
        CreateWindow("Test", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);  // never shown
    struct Case {
        int x, y;
        HWND want;
    };
    // The last two points lie off the 640 x 480 screen, where not even the desktop window is
    // found: columns run from 0 to 639, so x 640 is already outside.
    for (const Case& c : {Case{20, 20, child}, Case{200, 200, back},
                          Case{400, 400, GetDesktopWindow()}, Case{-1, 5, 0}, Case{640, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(WindowFromPoint({static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}), c.want);
    }
    EXPECT_FALSE(IsWindowVisible(hidden));
}

TEST_F(Windows, StackingWalksAndInsertAfter) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10), b = Popup(0, 0, 10, 10), c = Popup(0, 0, 10, 10);
    // Newest on top: c, b, a.
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), 0);
    // The order from the top is now b, a, c. Inserting c after b below makes it b, c, a.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // directly below b
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
}

TEST_F(Windows, ParentThenOwnerThenNothing) {
    RegisterTestClass();
    HWND top = Popup(0, 0, 100, 100);
    // The same argument names an owner for a popup and a parent for a WS_CHILD window; GetParent
    // reports either.
    HWND owned = CreateWindow("Test", "", WS_POPUP, 0, 0, 10, 10, top, 0, 0, nullptr);
    HWND child = CreateWindow("Test", "", WS_CHILD, 0, 0, 10, 10, top, 0, 0, nullptr);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(owned), top);
    EXPECT_EQ(GetParent(top), 0);
}

TEST_F(Windows, HandlesAreNotReusedAtOnce) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    DestroyWindow(a);
    HWND b = Popup(0, 0, 10, 10);
    EXPECT_NE(a, b);
    // Asked while b exists: had b been given a's number, the stale handle would pass for a live
    // window.
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(Windows, SubclassingThroughTheProcedureCookie) {
    RegisterTestClass();
    HWND a = Popup(0, 0, 10, 10);
    // Static because a lambda converted to a WNDPROC cannot capture. It is zeroed on entry since
    // its value outlasts one run of the test.
    static int filtered;
    filtered = 0;
    FARPROC filter =
        MakeProcInstance(static_cast<WNDPROC>([](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                             if (m == WM_USER) ++filtered;
                             return DefWindowProc(h, m, w, l);
                         }),
                         0);
    LONG old = GetWindowLong(a, GWL_WNDPROC);
    SetWindowLong(a, GWL_WNDPROC, static_cast<LONG>(filter));
    SendMessage(a, WM_USER, 0, 0);
    // The old procedure goes back before the cookie is freed, so the window never holds a freed
    // one. The second WM_USER then bypasses the filter and the count stays 1.
    SetWindowLong(a, GWL_WNDPROC, old);
    FreeProcInstance(filter);
    SendMessage(a, WM_USER, 0, 0);
    EXPECT_EQ(filtered, 1);
}

TEST_F(Windows, ClassNamesAndRefusedCreation) {
    RegisterTestClass("Alpha");
    // The fault is keyed by the class name in capitals and counts creations: the first succeeds,
    // the second gives 0.
    context.faults.refuseCreateFrom["ALPHA"] = 2;
    HWND first = Popup(0, 0, 10, 10, "Alpha");
    EXPECT_NE(first, 0);
    EXPECT_EQ(CreateWindow("Alpha", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    char name[4];
    // Four bytes hold three characters and the terminating zero, which the returned length leaves
    // out.
    EXPECT_EQ(GetClassName(first, name, sizeof name), 3);  // cut to the buffer
    EXPECT_STREQ(name, "Alp");
}

// A property's name matches in any case, as an atom's did: set under one
// spelling, found, replaced and removed under others.
TEST_F(Windows, PropertiesMatchNamesInAnyCase) {
    RegisterTestClass();
    HWND w = Popup(0, 0, 10, 10);
    EXPECT_TRUE(SetProp(w, "RoachData", HANDLE{7}));
    EXPECT_TRUE(SetProp(w, "Other", HANDLE{9}));
    EXPECT_EQ(GetProp(w, "ROACHDATA"), HANDLE{7});
    EXPECT_EQ(GetProp(w, "roachdata"), HANDLE{7});
    EXPECT_TRUE(SetProp(w, "roachDATA", HANDLE{8}));
    EXPECT_EQ(GetProp(w, "RoachData"), HANDLE{8});
    // Case is ignored but length is not: a prefix of a name finds nothing.
    EXPECT_EQ(GetProp(w, "RoachDat"), HANDLE{0});
    EXPECT_EQ(RemoveProp(w, "ROACHdata"), HANDLE{8});
    // Setting 8 replaced 7 instead of adding a second entry, so one removal leaves nothing under
    // this name.
    EXPECT_EQ(GetProp(w, "RoachData"), HANDLE{0});
    EXPECT_EQ(GetProp(w, "other"), HANDLE{9});
}

}  // namespace

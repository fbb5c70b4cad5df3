// The dialog manager and its controls, driven the way a person drives them:
// templates turned into windows, the modal loop with its owner disabled, the
// keyboard (Tab, Shift+Tab, Enter, Esc), the field numbers, the edit control's
// typing rules and the system-modal box.  Scenario files cover the program's
// own dialogs; these cases reach what they cannot (Shift+Tab, templates of
// our own, the exact text an edit control keeps).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/dialogs.h"
#include "platform/core/internal.h"
#include "platform/core/session.h"
#include "platform/sim/sim_desktop.h"

namespace {

using platform::DialogItem;
using platform::DialogTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The tab stop is part of this style and not of kChild, so an item declared with plain kChild,
// such as the label or the scroll bar, is passed over by Tab.
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP;
// Differs from both IDOK and IDCANCEL, so a recorded 7 can only be the template's own default
// button and not the fallback Enter uses when there is none.
constexpr int kDefaultButton = 7;

// Serves the templates a test puts in the map and has no icons or strings. An unknown name gives a
// null template, which is the case behind the -1 of the missing-template test. The pointers handed
// out stay good while other entries are added, since std::map does not move its elements.
struct Resources : platform::ResourceSource {
    std::map<std::string, DialogTemplate> dialogs;
    const gfx::Icon* icon(const std::string&) const override { return nullptr; }
    std::optional<std::string> string(UINT) const override { return std::nullopt; }
    const DialogTemplate* dialog(const std::string& name) const override {
        auto it = dialogs.find(name);
        return it == dialogs.end() ? nullptr : &it->second;
    }
};

// Counts the beeps, which is how the edit control's refusal of a character becomes visible to a
// test.
struct Beeps : platform::EventSink {
    int count = 0;
    void beep() override { ++count; }
};

// The dialog procedure under test, reached through a plain function.
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>& Proc() {
    // MakeProcInstance is given a plain function, which cannot carry captures, so the capturing
    // lambda lives in this static and Trampoline forwards to it. It outlives each fixture, and the
    // lambdas hold references into a test's locals, so the fixture clears it at both ends.
    static std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> p;
    return p;
}
// With no procedure set, FALSE tells the dialog manager that the message was not handled.
BOOL Trampoline(HWND h, UINT m, WPARAM w, LPARAM l) {
    return Proc() ? Proc()(h, m, w, l) : FALSE;
}

// Gives each test its own desktop, context and templates. A test first installs a procedure,
// through RecordCommands or its own lambda, then calls Run with steps that post input or look at
// the result. The order of desk, context and scope matters: each is constructed from the one
// before it.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() : desk(640, 480), context(desk), scope(context) {
        platform::InstallDesktopWindow(context);
        context.resources = &res;
        context.events = &beeps;
        // The order of the items is the tab order the keyboard tests expect: 11, 12,
        // kDefaultButton, IDCANCEL. Adding, moving or restyling an item changes those
        // expectations, and the position and size are traced number by number in the first test.
        res.dialogs["TABS"] = {
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            10,
            20,
            100,
            60,
            "Tabs",
            {
                {"STATIC", 10, "Label:", 5, 6, 20, 10, kChild | SS_LEFT},
                {"EDIT", 11, "", 30, 5, 30, 12, kEdit},
                {"BUTTON", 12, "Check", 5, 20, 50, 12, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
                {"SCROLLBAR", 13, "", 62, 5, 8, 14, kChild | SBS_VERT},
                {"BUTTON", kDefaultButton, "&Go", 5, 40, 30, 14,
                 kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                {"BUTTON", IDCANCEL, "Cancel", 40, 40, 30, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
            }};
        // Has no button at all, so Enter and Esc must fall back on IDOK and IDCANCEL. Both edits
        // are 16 units, or 32 pixels, wide, and only 14 scrolls, which separates the field that
        // refuses extra digits from the one that takes them.
        res.dialogs["FIELDS"] = {WS_POPUP | WS_DLGFRAME,
                                 0,
                                 0,
                                 80,
                                 40,
                                 "",
                                 {
                                     {"EDIT", 11, "", 4, 4, 16, 12, kEdit},
                                     {"EDIT", 14, "", 24, 4, 16, 12, kEdit | ES_AUTOHSCROLL},
                                 }};
        res.dialogs["SYSMODAL"] = {
            WS_POPUP | WS_DLGFRAME | DS_SYSMODAL,
            0,
            0,
            60,
            30,
            "",
            {{"BUTTON", IDOK, "OK", 10, 10, 30, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON}}};
        Proc() = nullptr;
    }
    ~DialogTest() override { Proc() = nullptr; }

    // Runs a dialog.  Each step runs when the dialog's loop has nothing left
    // to do; the dialog must be over by the time the steps are.
    int Run(const char* name, std::vector<std::function<void()>> steps, HWND owner = 0) {
        size_t next = 0;
        desk.setIdleHandler([&](std::optional<std::uint32_t>) {
            if (next >= steps.size()) return false;
            // The index moves on before the step runs, so if the desktop goes idle again inside a
            // step, the following step is taken and not the same one twice.
            steps[next++]();
            return true;
        });
        FARPROC proc = MakeProcInstance(&Trampoline, 0);
        int result = DialogBox(0, name, owner, proc);
        FreeProcInstance(proc);
        // The handler refers to next and steps, which end with this call, so it has to be removed
        // before returning.
        desk.setIdleHandler(nullptr);
        return result;
    }

    // A dialog procedure that records the ids of WM_COMMAND and ends on
    // IDCANCEL; initResult is what it answers WM_INITDIALOG.
    void RecordCommands(BOOL initResult = TRUE) {
        // Keeps the dialog's handle in dlg for the steps to use. Commands pile up across runs, so
        // a test that runs two dialogs and checks both lists clears commands in between.
        Proc() = [this, initResult](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
            if (m == WM_INITDIALOG) {
                dlg = h;
                return initResult;
            }
            if (m != WM_COMMAND) return FALSE;
            // Recorded before the check for IDCANCEL, so the command that ends the dialog is the
            // last entry in the list.
            commands.push_back(w);
            if (w == IDCANCEL) EndDialog(h, 99);
            return TRUE;
        };
    }

    // The focus is read once, so all the messages of one key go to the same window even if the key
    // moves the focus. They are posted, not handled here, so their effect is checked in a later
    // step. Leaving out ch posts no WM_CHAR, as for the left arrow.
    static void Key(WPARAM vk, int ch = -1) {
        HWND target = GetFocus();
        platform::PostInput(target, WM_KEYDOWN, vk, 1);
        if (ch >= 0) platform::PostInput(target, WM_CHAR, static_cast<WPARAM>(ch), 1);
        platform::PostInput(target, WM_KEYUP, vk, 1);
    }
    // Fit for letters and digits only, whose virtual-key codes equal their uppercase ASCII codes:
    // 'a' becomes 0x41, and '7' stays 0x37.
    static void Type(const std::string& text) {
        for (char ch : text) Key(static_cast<WPARAM>(std::toupper(ch)), ch);
    }
    WORD FocusId() const { return GetWindowWord(GetFocus(), GWW_ID); }
    std::string Text(int id) const {
        char buffer[64];
        GetDlgItemText(dlg, id, buffer, sizeof buffer);
        return buffer;
    }

    platform::sim::SimDesktop desk;
    platform::Context context;
    platform::ContextScope scope;
    Resources res;
    Beeps beeps;
    // Filled in by the dialog procedure at WM_INITDIALOG. A test with its own procedure must set
    // it there if its steps look up controls.
    HWND dlg = 0;
    std::vector<WPARAM> commands;
};

// --- Building the dialog -------------------------------------------------------

TEST_F(DialogTest, TemplateUnitsAreTwoPixelsAndTheSizeIsTheClientArea) {
    RECT window{}, client{}, edit{};
    // The rectangles are taken during WM_INITDIALOG because the window is gone once DialogBox
    // returns. Ending the dialog there also means the run needs no steps.
    Proc() = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m != WM_INITDIALOG) return FALSE;
        GetWindowRect(h, &window);
        GetClientRect(h, &client);
        GetWindowRect(GetDlgItem(h, 11), &edit);
        EndDialog(h, 3);
        return TRUE;
    };
    EXPECT_EQ(Run("TABS", {}), 3);
    EXPECT_EQ(client.right, 200);  // 100 x 60 units
    EXPECT_EQ(client.bottom, 120);
    // The client area sits at the template position (20, 40) on the screen;
    // the 4-pixel dialog frame and the 19-pixel caption go around it.
    EXPECT_EQ(window.left, 16);
    // 40 less the frame's 4 and the caption's 19 is 17.
    EXPECT_EQ(window.top, 17);
    // The far edges have only the frame outside the client area: 20 + 200 + 4 = 224 and 40 + 120 +
    // 4 = 164.
    EXPECT_EQ(window.right, 224);
    EXPECT_EQ(window.bottom, 164);
    // Controls are placed in the client area: (30, 5) units is (60, 10) pixels.
    EXPECT_EQ(edit.left, 80);
    // The client area starts at 40 and the control 10 pixels below that; across, 20 + 60 gives the
    // 80 above.
    EXPECT_EQ(edit.top, 50);
    EXPECT_EQ(edit.right - edit.left, 60);
}

TEST_F(DialogTest, MissingTemplateOrAProcedureThatIsNoDialogProcedureGivesMinusOne) {
    EXPECT_EQ(Run("NOSUCH", {}), -1);
    FARPROC windowProc = MakeProcInstance(&DefWindowProc, 0);
    EXPECT_EQ(DialogBox(0, "TABS", 0, windowProc), -1);
    EXPECT_EQ(DialogBox(0, "TABS", 0, 0), -1);
    FreeProcInstance(windowProc);
    // A dialog that failed to start must not stay behind as the top one.
    EXPECT_EQ(platform::TopDialog(), 0);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndComesBackAfter) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    RecordCommands();
    // Starts as true so that the check below fails if the first step never runs.
    bool enabledDuring = true;
    std::string name;
    Run("TABS",
        {[&] {
             enabledDuring = IsWindowEnabled(owner);
             name = platform::DialogTemplateName(platform::TopDialog());
         },
         [&] { Key(VK_ESCAPE, 0x1B); }},
        owner);
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(name, "TABS");
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(platform::TopDialog(), 0);
}

TEST_F(DialogTest, SystemModalDialogIsTheSysModalWindowUntilItEnds) {
    HWND during = 0;
    Proc() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) dlg = h;
        if (m == WM_COMMAND && w == IDOK) EndDialog(h, 1);
        return m == WM_INITDIALOG || m == WM_COMMAND;
    };
    int result = Run("SYSMODAL", {[&] { during = GetSysModalWindow(); },
                                  [&] { platform::ClickButton(GetDlgItem(dlg, IDOK)); }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(during, dlg);
    EXPECT_EQ(GetSysModalWindow(), 0);
}

// --- Focus and the keyboard -------------------------------------------------------

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrderAndShiftTabWalksBack) {
    RecordCommands();
    std::vector<WORD> forward, backward;
    // Looking and pressing alternate because Key only posts: the new focus can be read once the
    // loop has dealt with the Tab.
    Run("TABS", {[&] { forward.push_back(FocusId()); }, [&] { Key(VK_TAB, '\t'); },
                 [&] { forward.push_back(FocusId()); }, [&] { Key(VK_TAB, '\t'); },
                 [&] { forward.push_back(FocusId()); }, [&] { Key(VK_TAB, '\t'); },
                 [&] { forward.push_back(FocusId()); }, [&] { Key(VK_TAB, '\t'); },
                 [&] { forward.push_back(FocusId()); },
                 [&] {
                     // Key messages carry no shift state, so it is set on the context. It stays
                     // set over both backward Tabs and is cleared in a later step, after the
                     // second has been handled.
                     context.shiftDown = true;
                     Key(VK_TAB, '\t');
                 },
                 [&] { backward.push_back(FocusId()); }, [&] { Key(VK_TAB, '\t'); },
                 [&] { backward.push_back(FocusId()); },
                 [&] {
                     context.shiftDown = false;
                     Key(VK_ESCAPE, 0x1B);
                 }});
    // The static text and the scroll bar have no tab stop; the walk wraps.
    EXPECT_EQ(forward, (std::vector<WORD>{11, 12, kDefaultButton, IDCANCEL, 11}));
    // Going back from the edit, the first tab stop, wraps to the last one, IDCANCEL, and then
    // reaches the default button.
    EXPECT_EQ(backward, (std::vector<WORD>{IDCANCEL, kDefaultButton}));
    // The single command comes from Esc; walking the tab stops presses nothing.
    EXPECT_EQ(commands, std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedPushButton) {
    RecordCommands();
    Run("TABS", {[&] { Key(VK_RETURN, '\r'); },           // focus in the edit
                 [&] { SetFocus(GetDlgItem(dlg, 12)); },  // on the check box
                 [&] { Key(VK_RETURN, '\r'); },
                 [&] { SetFocus(GetDlgItem(dlg, IDCANCEL)); },  // a push button
                 [&] { Key(VK_RETURN, '\r'); }});
    // The edit and the check box both pass Enter on to the default button. Only a focused push
    // button takes it for itself, and here that is Cancel, which ends the dialog.
    EXPECT_EQ(commands, (std::vector<WPARAM>{kDefaultButton, kDefaultButton, IDCANCEL}));
}

TEST_F(DialogTest, WithoutADefaultButtonEnterIsOkAndEscAndCloseAreCancel) {
    RecordCommands();
    // IDOK is recorded but does not end this dialog, so the second step still finds it open for
    // the close command.
    int result = Run("FIELDS", {[&] { Key(VK_RETURN, '\r'); },
                                [&] { PostMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, IDCANCEL}));
    EXPECT_EQ(result, 99);
    commands.clear();
    Run("FIELDS", {[&] { Key(VK_ESCAPE, 0x1B); }});
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDCANCEL}));
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheFocusItSetElseTheFirstTabStop) {
    Proc() = [&](HWND h, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            dlg = h;
            SetFocus(GetDlgItem(h, IDCANCEL));
        }
        if (m == WM_COMMAND) EndDialog(h, 0);
        // FALSE for WM_INITDIALOG is what makes the manager leave the focus on Cancel; TRUE would
        // have it choose the first tab stop.
        return FALSE;
    };
    WORD chosen = 0;
    Run("TABS", {[&] { chosen = FocusId(); }, [&] { Key(VK_ESCAPE, 0x1B); }});
    EXPECT_EQ(chosen, IDCANCEL);

    RecordCommands(FALSE);  // sets no focus at all
    Run("TABS", {[&] { chosen = FocusId(); }, [&] { Key(VK_ESCAPE, 0x1B); }});
    // chosen still held IDCANCEL from the first run, so 11 must come from this one.
    EXPECT_EQ(chosen, 11);
}

// --- Controls --------------------------------------------------------------------------

TEST_F(DialogTest, EditTypingReplacesTheSelectionAndRefusesWhatDoesNotFit) {
    RecordCommands();
    std::vector<std::string> seen;
    int beepsBeforeOverflow = 0;
    // The focus goes to 14 and back because entering the field selects its text, so "7" replaces
    // "42". "89" then makes "789", and Left and Backspace leave "79" with the caret after the 7.
    // Of "12345" only the 1 fits, giving "719" and four beeps.
    Run("FIELDS", {[&] { SetDlgItemText(dlg, 11, "42"); }, [&] { SetFocus(GetDlgItem(dlg, 14)); },
                   [&] { SetFocus(GetDlgItem(dlg, 11)); },  // selects "42"
                   [&] { Type("7"); }, [&] { seen.push_back(Text(11)); }, [&] { Type("89"); },
                   [&] { Key(VK_LEFT); }, [&] { Key(VK_BACK, 0x08); },
                   [&] { seen.push_back(Text(11)); }, [&] { beepsBeforeOverflow = beeps.count; },
                   [&] { Type("12345"); },  // a 32-pixel field holds three digits
                   [&] { seen.push_back(Text(11)); }, [&] { Key(VK_TAB, '\t'); },
                   [&] { Type("123456789"); },  // ES_AUTOHSCROLL: no limit
                   [&] { seen.push_back(Text(14)); }, [&] { Key(VK_ESCAPE, 0x1B); }});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "7");
    EXPECT_EQ(seen[1], "79");   // the caret went left of 9, Backspace took the 8
    EXPECT_EQ(seen[2], "719");  // typed at the caret, after the 7
    EXPECT_EQ(beeps.count - beepsBeforeOverflow, 4);  // one per refused digit
    EXPECT_EQ(seen[3], "123456789");
}

TEST_F(DialogTest, FieldNumbersRoundTripThroughTheControlText) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"  42 ", FALSE, 42, TRUE}, {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
        {"-5", FALSE, 0, FALSE},    {"-5", TRUE, 65531, TRUE},     {"", FALSE, 0, FALSE},
        {"4x", FALSE, 0, FALSE},
    };
    RecordCommands();
    Run("FIELDS", {[&] {
                       for (const Case& c : cases) {
                           SetDlgItemText(dlg, 11, c.text);
                           // Neither TRUE nor FALSE, so a call that leaves the flag unwritten
                           // fails the comparison.
                           BOOL translated = 2;
                           EXPECT_EQ(GetDlgItemInt(dlg, 11, &translated, c.isSigned), c.value)
                               << c.text;
                           EXPECT_EQ(translated, c.translated) << c.text;
                       }
                       // Numbers are 16 bits wide: 65531 is 65536 - 5, so it reads as -5 when
                       // signed and as itself when not.
                       SetDlgItemInt(dlg, 11, 65531, TRUE);
                       EXPECT_EQ(Text(11), "-5");
                       SetDlgItemInt(dlg, 11, 65531, FALSE);
                       EXPECT_EQ(Text(11), "65531");
                       BOOL translated = 2;
                       GetDlgItemInt(dlg, 99, &translated, FALSE);  // no such control
                       EXPECT_EQ(translated, FALSE);
                       EXPECT_EQ(SendDlgItemMessage(dlg, 99, BM_GETCHECK, 0, 0), 0);
                   },
                   [&] { Key(VK_ESCAPE, 0x1B); }});
}

TEST_F(DialogTest, ButtonsClickOnlyWhenReleasedInsideAndCheckBoxesFlipThemselves) {
    RecordCommands();
    std::vector<LRESULT> checks;
    // Presses inside the button at (5, 5) and lets go at (x, y), both relative to the button. The
    // default button is 30 units, or 60 pixels, wide, so 200 lies outside it.
    auto release = [&](int id, int x, int y) {
        HWND b = GetDlgItem(dlg, id);
        platform::PostInput(b, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        platform::PostInput(b, WM_LBUTTONUP, 0,
                            MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    };
    Run("TABS", {[&] { release(kDefaultButton, 200, 5); },  // let go outside: nothing
                 [&] { platform::ClickButton(GetDlgItem(dlg, 12)); },
                 [&] { checks.push_back(SendDlgItemMessage(dlg, 12, BM_GETCHECK, 0, 0)); },
                 [&] { Key(' ', ' '); },  // the check box has the focus now
                 [&] { checks.push_back(SendDlgItemMessage(dlg, 12, BM_GETCHECK, 0, 0)); },
                 [&] { EXPECT_FALSE(platform::ClickButton(GetDlgItem(dlg, 11))); },
                 [&] { EXPECT_TRUE(platform::IsCheckBox(GetDlgItem(dlg, 12))); },
                 [&] { release(IDCANCEL, 5, 5); }});
    EXPECT_EQ(checks, (std::vector<LRESULT>{1, 0}));
    // The default button is absent, as its press was released outside. The check box reports
    // twice, once for the click and once for the space bar, matching the 1 and 0 above.
    EXPECT_EQ(commands, (std::vector<WPARAM>{12, 12, IDCANCEL}));
}

TEST_F(DialogTest, ScrollArrowsSendLineUpOrDownThenEndScroll) {
    std::vector<std::pair<WPARAM, HWND>> scrolls;
    Proc() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) dlg = h;
        // The high word of lParam names the scroll bar that sent the message, which lets the test
        // check the sender along with the code.
        if (m == WM_VSCROLL) scrolls.push_back({w, static_cast<HWND>(HIWORD(l))});
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(h, 0);
        return FALSE;
    };
    // Declared outside the steps because the first one fills it in and a later one, as well as the
    // final check, uses it.
    HWND bar = 0;
    Run("TABS", {[&] {
                     bar = GetDlgItem(dlg, 13);
                     EXPECT_TRUE(platform::ClickScrollArrow(bar, true));
                     EXPECT_FALSE(platform::ClickScrollArrow(GetDlgItem(dlg, 11), true));
                 },
                 [&] { platform::ClickScrollArrow(bar, false); }, [&] { Key(VK_ESCAPE, 0x1B); }});
    using P = std::pair<WPARAM, HWND>;
    // Each arrow click yields a line message followed by SB_ENDSCROLL; the refused click on the
    // edit control adds nothing to the list.
    EXPECT_EQ(scrolls, (std::vector<P>{P{SB_LINEUP, bar}, P{SB_ENDSCROLL, bar}, P{SB_LINEDOWN, bar},
                                       P{SB_ENDSCROLL, bar}}));
}

}  // namespace

// The program entry and the iconic main window.
//
// The main window is never opened: it is created with no size, shown as an
// icon at once and refuses to be restored.  Its creation brings the colony
// to life; its destruction gives the desktop back its own procedure.  The
// icon's system menu carries the colony commands.
#include "colony/random.h"
#include "colony/settings.h"
#include "colony/sprites.h"
#include "colony/state.h"
#include "dialogs/dialogs.h"
#include "roach/roach.h"
#include "shell/commands.h"
#include "shell/entry.h"
#include "shell/messages.h"
#include "shell/minimize.h"

static const char MAIN_CLASS[] = "SKITTRAX";

static void AppendColonyCommands(HMENU menu) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, IDM_ADDROACH, "Add Roach");
    AppendMenu(menu, MF_STRING, IDM_DELETEROACH, "Delete Roach");
    AppendMenu(menu, MF_STRING, IDM_OPTIONS, "Options...");
    AppendMenu(menu, MF_STRING, IDM_RESCATTER, "ReScatter");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, IDM_ABOUT, "About...");
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    appInstance = instance;
    if (lstrcmpi(commandLine, "/NOMIN") == 0) noMinSwitch = 1;
    if (previous != 0) return 0;

    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = MAINROACHWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = appInstance;
    wc.hIcon = LoadIcon(appInstance, "SKTX_N");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = MAIN_CLASS;
    if (!RegisterClass(&wc)) return 0;

    mainWindow = CreateWindow(MAIN_CLASS, "SkitTrax", WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 0, 0, 0,
                              appInstance, nullptr);
    if (!mainWindow) {
        // Nothing of the colony can exist without its main window; make sure
        // the desktop has its own procedure back.
        RemoveDesktopFilter();
        return 0;
    }
    AppendColonyCommands(GetSystemMenu(mainWindow, FALSE));
    ShowWindow(mainWindow, SW_SHOWMINNOACTIVE);
    UpdateWindow(mainWindow);

    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return static_cast<int>(message.wParam);
}

static void StartColony(HWND window) {
    screenWidth = static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN));
    screenHeight = static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN));
    iconWidth = static_cast<std::int16_t>(GetSystemMetrics(SM_CXICON));
    iconHeight = static_cast<std::int16_t>(GetSystemMetrics(SM_CYICON));
    splatRect.left = 0;
    splatRect.right = 0;
    splatShown = 0;
    ReadSettings();
    if (minimizeOnStart == 1 && noMinSwitch == 0) MinimizeOtherWindows();
    SeedRandom(ChosenSeed(static_cast<std::uint16_t>(CurrentTimeSeconds() & 0xFFFF)));
    if (!RegisterRoachClass())
        ShowMessage(window, IDS_REGISTER_CLASS_FAILED, nullptr, MB_OK | MB_ICONINFORMATION);
    InstallDesktopFilter();
    for (creatingIndex = 0; creatingIndex < roachCount; ++creatingIndex) {
        roachWindows[creatingIndex] = CreateRoach(creatingIndex);
        if (roachWindows[creatingIndex] == 0) {
            ShowMessage(window, IDS_CREATE_WINDOW_FAILED, nullptr, MB_OK | MB_ICONINFORMATION);
            PostQuitMessage(0);
            break;
        }
    }
    LoadSprites();
}

// Runs when the main window is destroyed, and also when a roach that cannot
// get a timer sends WM_DESTROY; it copes with running twice.
static void Teardown() {
    for (std::uint16_t i = 0; i < roachCount; ++i)
        if (roachWindows[i] != 0) SendMessage(roachWindows[i], WM_DESTROY, 0, 0);
    RemoveDesktopFilter();
    PostQuitMessage(0);
}

LRESULT MAINROACHWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            StartColony(window);
            return 0;
        case WM_DESTROY:
            Teardown();
            return 0;
        case WM_QUERYOPEN:
            return 0;
        case WM_SYSCOMMAND:
            if (static_cast<WPARAM>(wParam - IDM_ADDROACH) <= IDM_ABOUT - IDM_ADDROACH) {
                switch (wParam) {
                    case IDM_ADDROACH:
                        AddRoach();
                        break;
                    case IDM_DELETEROACH:
                        DeleteRoach();
                        break;
                    case IDM_OPTIONS:
                        OpenOptionsDialog();
                        break;
                    case IDM_RESCATTER:
                        ReScatter();
                        break;
                    case IDM_ABOUT:
                        OpenAboutBox();
                        break;
                }
                return 0;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_TIMER:
            if (wParam == SPLAT_TIMER) EraseSplat();
            return 0;
        case WM_DISPLAYCHANGE:
            ScreenChanged(static_cast<std::int16_t>(LOWORD(lParam)),
                          static_cast<std::int16_t>(HIWORD(lParam)));
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

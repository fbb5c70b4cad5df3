// The one layer context: every table the Win16-style calls work on.
//
// A Context owns the window table, the class registry, the message queue,
// the timers, the procedure cookies, the local heap, the device contexts and
// the resources of one run of the program, on one Desktop.  The API functions
// in win16.h reach the current context through ctx(); a ContextScope makes a
// context current for its lifetime, so tests can run many programs one after
// another in one process.
//
// Windows are kept in screen coordinates.  Top-level windows form a stacking
// list (top first); children hang below their parent, also top first.  The
// desktop window is the root of everything and is never in a stacking list.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/events.h"
#include "platform/core/resources.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/win16.h"

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    FARPROC cookie = 0;  // the procedure as windows of the class hold it
    HINSTANCE instance = 0;
    HICON icon = 0;
    HBRUSH background = 0;
};

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
};

struct Menu {
    HWND owner = 0;
    std::vector<MenuItem> items;
};

// Private state of the layer's own window kinds (dialogs, controls, boxes).
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

// Orders names as their upper-cased forms would be, so that a lookup by
// any spelling finds the name without making a string of it.
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct Window {
    HWND handle = 0;
    std::string className;
    std::string classKey;  // className upper-cased: its key in Context::classes
    void setClassName(std::string name);
    std::string title;
    DWORD style = 0;
    FARPROC proc = 0;
    HWND parent = 0;  // children only
    HWND owner = 0;   // owned top-level windows only
    WORD id = 0;      // control id of a child
    HINSTANCE instance = 0;
    gfx::Rect rect;        // screen coordinates; the icon's rectangle while iconic
    gfx::Rect normalRect;  // where the window goes back to when restored
    bool visible = false;
    bool iconic = false;
    bool enabled = true;
    bool topmost = false;
    bool foreign = false;  // belongs to another program (mirrored by the X11 desktop)
    bool destroying = false;
    std::vector<HWND> children;           // top first
    std::map<std::string, HANDLE, NoCaseLess> props;  // names match without regard to case
    gfx::Region update;                   // screen coordinates
    bool eraseNeeded = false;
    HMENU sysMenu = 0;
    // Where the icon was moved to: it lies there whenever the window is an
    // icon on the desktop, rather than in the row along the bottom.
    std::optional<std::pair<int, int>> iconPlace;
    std::unique_ptr<WindowExtra> extra;
};

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT interval = 0;
    std::uint32_t due = 0;
    std::uint64_t seq = 0;  // arming order, for a stable order among timers due together
};

struct DeviceContext {
    HWND hwnd = 0;
    gfx::Region clip;              // screen coordinates
    int originX = 0, originY = 0;  // screen position of the client area's (0, 0)
};

struct LastPress {
    HWND hwnd = 0;
    UINT message = 0;
    std::uint32_t time = 0;
    int x = 0, y = 0;
};

struct LocalBlock {
    std::vector<std::uint8_t> bytes;
    int locks = 0;
};

// A procedure cookie made by MakeProcInstance or by registering a class.
using Procedure = std::variant<WNDPROC, DLGPROC, WNDENUMPROC>;

struct Faults {
    std::vector<std::string> refuseClass;         // RegisterClass returns 0
    std::map<std::string, int> refuseCreateFrom;  // CreateWindow of a class fails from call N on
    std::map<std::string, int> createCalls;
    std::vector<UINT> missingStrings;  // LoadString finds no text
    std::size_t timerLimit = 32;       // timers handed out at once
    std::size_t heapLimit = 65536;     // bytes of local heap
    bool refuseProcInstance = false;
};

// A message box while it is open, for the scenario driver and its dump.
struct OpenBox {
    HWND hwnd = 0;
    std::string caption, text;
    UINT style = 0;
    int result = 0;
    bool done = false;
};

// A dialog while DialogBox runs it, for TopDialog and the scenario dump.
struct OpenDialog {
    HWND hwnd = 0;
    std::string templateName;
};

struct ProfileSettings {
    std::optional<std::string> configDir;  // --config-dir
    std::string lastError;                 // why the last profile write failed, else empty
};

class Context {
public:
    explicit Context(Desktop& desktop);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Desktop& desktop;
    EventSink* events = nullptr;
    EventSink nullEvents;
    EventSink& sink() { return events ? *events : nullEvents; }

    // Windows
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;  // looked up on every call
    std::vector<HWND> topLevel;  // stacking order, top first
    HWND desktopWindow = 0;
    FARPROC desktopOwnProc = 0;  // the desktop's procedure before any program replaced it
    HWND activeWindow = 0;
    HWND focusWindow = 0;
    std::vector<HWND> sysModal;                  // stack of system-modal windows
    std::map<std::string, WindowClass> classes;  // keys upper-cased
    HWND captureWindow = 0;
    std::optional<POINT> pointer;  // where the pointer last was (screen), when known
    // The monitors the desktop named (screen coordinates); empty: one
    // monitor that is the whole screen.  monitors.cpp keeps the rules on them.
    std::vector<gfx::Rect> monitors;
    std::size_t primaryMonitor = 0;

    // Messages
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    bool ended = false;  // the desktop said nothing more will happen
    int modalDepth = 0;
    LastPress lastPress;
    int exposureDepth = 0;  // nested ExposureGuards: only the outermost one compares
    // Every change of the window tree runs inside an ExposureGuard, which
    // counts it here; the desktop's visible region is kept until the next.
    std::uint64_t treeChanges = 0;
    std::uint64_t desktopVisibleAt = ~std::uint64_t{0};
    gfx::Region desktopVisible;

    // Timers
    std::vector<Timer> timers;
    std::uint64_t timerSeq = 0;

    // Procedures, memory, drawing objects
    std::map<FARPROC, Procedure> procedures;
    FARPROC foreignProc = 0;  // shared by every other program's window
    std::map<HLOCAL, LocalBlock> localHeap;
    std::size_t heapUsed = 0;
    std::map<HDC, DeviceContext> dcs;
    std::map<HBRUSH, gfx::Color> brushes;
    std::map<HMENU, Menu> menus;

    std::vector<OpenBox*> openBoxes;      // bottom to top
    std::vector<OpenDialog> openDialogs;  // bottom to top
    bool shiftDown = false;  // kept by the desktop's keyboard input; Shift+Tab goes backwards
    const ResourceSource* resources = nullptr;
    std::map<std::string, HICON> iconHandles;  // loaded icons by upper-cased name
    std::map<HICON, const gfx::Icon*> iconPictures;
    std::uint16_t nextIcon = 0x100;

    Faults faults;
    ProfileSettings profile;

    // Handles: never reused while a stale one could still be around.
    HANDLE newHandle(std::uint16_t& counter, std::uint16_t first);
    std::uint16_t nextWindow = 0x20, nextProc = 1, nextLocal = 0x10, nextDc = 0x10,
                  nextBrush = 0x10, nextMenu = 0x10;
    std::uint32_t nextProcCookie = 0x00010000;

    Window* find(HWND h);
    Window& get(HWND h);  // h must exist
};

Context& ctx();

// Makes a context current for its lifetime.
class ContextScope {
public:
    explicit ContextScope(Context& c);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Context* previous_;
};

std::string upper(std::string_view s);

}  // namespace platform

/*
 * Carries out a script's commands one at a time on a simulated desktop. run and onIdle share one
 * cursor, pc_: a start command stays inside exec until the program ends, so meanwhile onIdle feeds
 * the commands after it to the program's message loop. ensureDesktop builds the desktop, its
 * context and the event printer on first need; settings given before that wait in members. A
 * command that fails throws ScriptError, which run turns into a message and the result 2. A
 * recording stays open across commands and takes its frames as the clock moves.
 */
#include "platform/sim/scenario.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/desktop_events.h"
#include "platform/core/internal.h"
#include "platform/core/msgbox.h"
#include "platform/core/profile.h"
#include "platform/core/ticks.h"
#include "platform/gfx/pixel_scale.h"
#include "platform/gfx/png_io.h"
#include "platform/sim/app_windows.h"
#include "platform/sim/dialog_driver.h"
#include "platform/sim/state_dump.h"

namespace platform::sim {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The writer's error names the file; a recording made by a caller rather than a script line
// (the demo) has no command to name either.
static ScriptError RecordError(int line, const std::string& verb, const std::string& error) {
    return ScriptError(line, line > 0 ? verb + ": " + error : error);
}

Scenario::Scenario(const ProgramInfo& program, ScenarioOptions options)
    : program_(program), opt_(std::move(options)) {
    if (opt_.configDir) {
        configDir_ = *opt_.configDir;
    } else {
        // mkdtemp writes the final name over the X's in place, so it needs a buffer it may change.
        // Only a folder made here sets tempConfig_; one named by the caller is left alone by the
        // destructor.
        std::string pattern = (fs::temp_directory_path() / "skittrax-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            configDir_ = made;
            tempConfig_ = true;
        }
    }
}

// The order matters. The recording is closed first, then the scope ends while the context, desktop
// and events still exist; left to member destruction, events_ would go before scope_. The
// temporary folder is removed last, with failures going to ec instead of an exception.
Scenario::~Scenario() {
    std::string ignored;
    stopRecording(&ignored);
    scope_.reset();
    if (tempConfig_) {
        std::error_code ec;
        fs::remove_all(configDir_, ec);
    }
}

std::string Scenario::iniPath() const {
    return profile::ResolveProfilePath(program_.iniFile, configDir_).string();
}

int Scenario::run(const std::string& scriptText) {
    try {
        return run(ParseScript(scriptText));
    } catch (const ScriptError& e) {
        std::fprintf(opt_.err, "skittrax: script %s\n", e.what());
        return 2;
    }
}

int Scenario::run(std::vector<Command> commands) {
    try {
        script_ = std::move(commands);
        pc_ = 0;
        while (pc_ < script_.size()) {
            // pc_ moves on before exec runs, because exec may nest: during start, onIdle takes its
            // commands from the same cursor and would otherwise meet the start line again. Once
            // the program has ended, this loop goes on from wherever onIdle stopped.
            exec(script_[pc_++]);
            // With no program loop running, nothing else would deliver the messages a command has
            // posted.
            if (ctx_) DispatchPending();
        }
        // A script may end without stop. The recording is closed here, and a failure is charged to
        // the line of the record command that opened it.
        finishRecording(recordLine_, "record");
        return 0;
    } catch (const ScriptError& e) {
        // Commands made by a caller rather than read from a script have no line to name.
        if (e.line > 0)
            std::fprintf(opt_.err, "skittrax: script %s\n", e.what());
        else
            std::fprintf(opt_.err, "skittrax: %s\n", e.what() + std::strlen("line 0: "));
        // The command's own error has been reported already, so a second one from closing the
        // recording is dropped.
        std::string ignored;
        stopRecording(&ignored);
        return 2;
    }
}

// faults_ is the script's wish and outlives the lack of a desktop: before there is a context this
// does nothing, and ensureDesktop calls it again once there is one.
void Scenario::applyFaults() {
    if (ctx_) ctx_->faults = faults_;
}

// Does nothing after the first call, so any command that needs a desktop may call it. The screen
// size is fixed here, which is why the screen command is refused later. The context gets its sink,
// resources, settings folder and faults before the scope is entered, and the desktop window is
// installed only after that.
void Scenario::ensureDesktop() {
    if (desk_) return;
    desk_ = std::make_unique<SimDesktop>(width_, height_);
    desk_->setEpoch(epoch_);
    desk_->setIdleHandler([this](std::optional<std::uint32_t> d) { return onIdle(d); });
    ctx_ = std::make_unique<Context>(*desk_);
    events_ = std::make_unique<JsonEvents>(opt_.out, [this] { return desk_->now(); });
    Context* c = ctx_.get();
    // An untitled window is named by its class, and a handle that no longer finds a window gives
    // an empty name.
    events_->windowName = [c](HWND h) {
        Window* w = c->find(h);
        return w ? (w->title.empty() ? w->className : w->title) : std::string();
    };
    // The flag is read at each draw, not when the handler is set, so the trace command can switch
    // it on and off midway.
    desk_->setSpriteHandler([this](HICON icon, int x, int y) {
        if (events_->traceDraws) events_->spriteDrawn(IconName(icon), x, y);
    });
    ctx_->events = events_.get();
    ctx_->resources = program_.resources;
    ctx_->profile.configDir = configDir_;
    applyFaults();
    scope_ = std::make_unique<ContextScope>(*ctx_);
    InstallDesktopWindow(*ctx_);
}

// Moves the clock while the program is not running (nothing can be due).
void Scenario::advanceTopLevel(std::uint32_t until) {
    // Frames due on the way are taken at their own times, not at the end. With the clock at 0,
    // nextFrame_ 100 and a period of 100, advancing to 250 takes frames at 100 and 200, leaves
    // nextFrame_ at 300 and stops the clock at 250.
    while (gif_ && TickReached(until, nextFrame_)) {
        desk_->setClock(nextFrame_);
        captureFrame();
        nextFrame_ += framePeriod_;
    }
    desk_->setClock(until);
}

bool Scenario::onIdle(std::optional<std::uint32_t> deadline) {
    if (opt_.whenIdle) opt_.whenIdle();
    for (;;) {
        // A pending run is finished before another command is taken. Say the clock is at 0, the
        // target 250 and the next timer due at 100: the clock goes to 100 and true is returned
        // with runUntil_ kept, so the loop can handle the timer and come back. When the next
        // deadline is 300, the clock goes to 250, runUntil_ is cleared and the next command
        // follows.
        if (runUntil_) {
            std::uint32_t target = *runUntil_;
            bool timer = deadline && TickReached(target, *deadline);
            if (timer) target = *deadline;
            while (gif_ && TickReached(target, nextFrame_)) {
                desk_->setClock(nextFrame_);
                captureFrame();
                nextFrame_ += framePeriod_;
            }
            // A deadline that has already passed must not turn the clock back.
            if (TickReached(target, desk_->now())) desk_->setClock(target);
            if (timer) return true;
            runUntil_.reset();
        }
        if (pc_ >= script_.size()) return false;  // the script is over: so is the program
        exec(script_[pc_++]);
        // Wake the loop that called us even when the command posted nothing,
        // so a modal loop finished by the command notices at once.
        PostMessage(0, WM_NULL, 0, 0);
        return true;
    }
}

// An entry in names_ can outlive its window, so the handle is looked up too. The context must
// exist by now; the callers see to that with ensureDesktop.
HWND Scenario::named(const Command& c, const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end() || !ctx_->find(it->second))
        throw ScriptError(c.line, "no window named '" + name + "'");
    return it->second;
}

// Compares class names without regard to case and returns the first match in the top-level list,
// or 0 when there is none or no desktop yet.
HWND Scenario::mainWindow() {
    if (!ctx_) return 0;
    for (HWND t : ctx_->topLevel)
        if (upper(ctx_->get(t).className) == upper(program_.mainClass)) return t;
    return 0;
}

// Returns only when the program's entry returns; commands met in between are run from onIdle.
// Instance handles are not reused: a first start gets 0x0200 with no previous instance, and a
// second copy then gets 0x0201 with 0x0200 as its previous one.
void Scenario::startProgram(const Command& c, bool second) {
    ensureDesktop();
    if (second) {
        if (!running_) throw ScriptError(c.line, "start-second: the program is not running");
        // Both copies share one set of globals. The first copy is suspended in its message loop
        // beneath this call, so its values must be back in place before control returns to it.
        auto restore = program_.preserveState ? program_.preserveState() : std::function<void()>();
        int code = RunProgram(program_.entry, nextInstance_++, firstInstance_, c.rest);
        if (restore) restore();
        events_->print({{"event", "exit"}, {"code", code}});
        return;
    }
    if (running_) throw ScriptError(c.line, "start: the program is already running");
    // Globals keep their values when an entry returns, so a second start in the same script would
    // otherwise begin with what the last one left.
    if (program_.resetState) program_.resetState();
    running_ = true;
    firstInstance_ = nextInstance_++;
    int code = RunProgram(program_.entry, firstInstance_, 0, c.rest);
    running_ = false;
    events_->print({{"event", "exit"}, {"code", code}});
}

void Scenario::exec(const Command& c) {
    const std::string& v = c.verb;
    if (v == "screen") {
        if (desk_) throw ScriptError(c.line, "screen: must come before the desktop is in use");
        width_ = ToInt(c, 0);
        height_ = ToInt(c, 1);
        if (width_ < 64 || height_ < 64 || width_ > 8192 || height_ > 8192)
            throw ScriptError(c.line, "screen: size must be 64 to 8192 pixels each way");
    } else if (v == "monitors") {
        ensureDesktop();
        declareMonitors(c);
    } else if (v == "clock") {
        epoch_ = ToInt(c, 0);
        // The desktop's seconds count on from its epoch, so the time already passed is taken off.
        // With 5000 ms gone, clock 1000 sets 995, and the time now reads 1000.
        if (desk_) desk_->setEpoch(epoch_ - desk_->now() / 1000);
    } else if (v == "timers") {
        // A negative number becomes 0; cast directly to size_t it would turn into an enormous
        // limit.
        faults_.timerLimit = static_cast<std::size_t>(std::max(0, ToInt(c, 0)));
        applyFaults();
    } else if (v == "heap") {
        faults_.heapLimit = static_cast<std::size_t>(std::max(0, ToInt(c, 0)));
        applyFaults();
    } else if (v == "fail") {
        if (c.args[0] == "registerclass") faults_.refuseClass.push_back(c.args[1]);
        // The class is stored in upper case, and without a third argument the number is 1.
        if (c.args[0] == "createwindow")
            faults_.refuseCreateFrom[upper(c.args[1])] = c.args.size() == 3 ? ToInt(c, 2) : 1;
        if (c.args[0] == "string") faults_.missingStrings.push_back(static_cast<UINT>(ToInt(c, 1)));
        if (ctx_) {
            // The context's own createCalls is carried over, since copying faults_ over it would
            // lose the count so far.
            auto calls = ctx_->faults.createCalls;
            ctx_->faults = faults_;
            ctx_->faults.createCalls = calls;
        }
    } else if (v == "ini") {
        std::string why;
        if (!profile::WriteProfileString(iniPath(), program_.iniSection, c.args[0], c.args[1],
                                         &why))
            throw ScriptError(c.line, "ini: " + why);
    } else if (v == "ini-text") {
        std::error_code ec;
        fs::create_directories(configDir_, ec);
        // Checked before opening, since opening a pipe for appending could block until something
        // reads from it.
        if (fs::exists(iniPath(), ec) && !fs::is_regular_file(iniPath(), ec))
            throw ScriptError(c.line, "ini-text: " + iniPath() + " is not a regular file");
        // Appending lets several ini-text lines build the file up in order. The text comes from
        // rest, so the blanks inside it survive.
        std::ofstream f(iniPath(), std::ios::app | std::ios::binary);
        f << c.rest << "\n";
        if (!f) throw ScriptError(c.line, "ini-text: could not write " + iniPath());
    } else if (v == "window") {
        addWindow(c);
    } else if (v == "start") {
        startProgram(c, false);
    } else if (v == "start-second") {
        startProgram(c, true);
    } else if (v == "run") {
        ensureDesktop();
        int ms = ToInt(c, 0);
        if (ms < 0) throw ScriptError(c.line, "run: time must not be negative");
        // Inside the program this command is itself running in the idle hook, so it only sets the
        // target, and onIdle moves the clock from timer to timer afterwards. With no program the
        // clock can move at once.
        std::uint32_t until = desk_->now() + static_cast<std::uint32_t>(ms);
        if (running_)
            runUntil_ = until;
        else
            advanceTopLevel(until);
    } else if (v == "move" || v == "raise" || v == "lower" || v == "activate" ||
               v == "minimize" || v == "restore" || v == "close" || v == "show" || v == "hide") {
        ensureDesktop();
        windowVerb(c);
    } else if (v == "press") {
        ensureDesktop();
        press(c);
    } else if (v == "pointer") {
        ensureDesktop();
        input_.mouseMove(ToInt(c, 0), ToInt(c, 1));
    } else if (v == "press-roach") {
        ensureDesktop();
        pressRoach(c);
    } else if (v == "key") {
        ensureDesktop();
        key(c);
    } else if (v == "menu") {
        menu(c);
    } else if (v == "box") {
        if (!ctx_ || !AnswerTopBox(c.args[0] == "ok"))
            throw ScriptError(c.line, "box: no message box is open");
    } else if (v == "dlg") {
        dialog(c);
    } else if (v == "trace") {
        ensureDesktop();
        events_->traceDraws = c.args[1] == "on";
    } else if (v == "dump") {
        ensureDesktop();
        dump();
    } else if (v == "snapshot") {
        ensureDesktop();
        snapshot(c);
    } else if (v == "record") {
        ensureDesktop();
        startRecording(c);
    } else if (v == "stop") {
        finishRecording(c.line, "stop");
    } else if (v == "quit") {
        HWND main = mainWindow();
        if (running_ && main) {
            // Posted, so the program closes from its own loop. The cursor is not moved, and
            // commands after quit are still taken.
            PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            pc_ = script_.size();  // nothing runs: the script ends here
        }
    }
}

// The list replaces the one before; each monitor must lie on the screen and
// be larger than an icon, so that a roach fits on it.
void Scenario::declareMonitors(const Command& c) {
    // Takes X Y W H groups, then perhaps "primary N" counted from 1. For "0 0 320 480 320 0 320
    // 480 primary 2", n drops from 10 to 8, the primary is read at index 9, and 2 monitors result:
    // {0,0,320,480} and {320,0,640,480}, with right and bottom edges in place of sizes. The
    // primary is passed on as index 1.
    size_t n = c.args.size();
    int primary = 1;
    if (n >= 2 && c.args[n - 2] == "primary") {
        n -= 2;
        primary = ToInt(c, n + 1);
        if (primary < 1 || static_cast<size_t>(primary) > n / 4)
            throw ScriptError(c.line,
                              "monitors: primary must be 1 to " + std::to_string(n / 4));
    }
    std::vector<gfx::Rect> monitors;
    for (size_t i = 0; i < n; i += 4) {
        int x = ToInt(c, i), y = ToInt(c, i + 1), w = ToInt(c, i + 2), h = ToInt(c, i + 3);
        if (x < 0 || y < 0 || w < 64 || h < 64 || x + w > width_ || y + h > height_)
            throw ScriptError(c.line, "monitors: monitor " + std::to_string(i / 4 + 1) +
                                          " must be at least 64 x 64 and lie on the " +
                                          std::to_string(width_) + " x " + std::to_string(height_) +
                                          " screen");
        monitors.push_back({x, y, x + w, y + h});
    }
    MonitorsChanged(std::move(monitors), primary - 1);
}

void Scenario::addWindow(const Command& c) {
    ensureDesktop();
    AppWindowPlan plan;
    plan.name = c.args[0];
    plan.x = ToInt(c, 1);
    plan.y = ToInt(c, 2);
    plan.width = ToInt(c, 3);
    plan.height = ToInt(c, 4);
    for (size_t i = 5; i < c.args.size(); ++i) {
        const std::string& f = c.args[i];
        if (f == "nominbox") plan.minimizeBox = false;
        else if (f == "hidden") plan.hidden = true;
        else if (f == "iconic") plan.iconic = true;
        else if (f == "topmost") plan.topmost = true;
        else if (f.rfind("class=", 0) == 0) plan.className = f.substr(6);
        else if (f.rfind("parent=", 0) == 0) plan.parent = named(c, f.substr(7));
        else if (f.rfind("owner=", 0) == 0) plan.owner = named(c, f.substr(6));
        else throw ScriptError(c.line, "window: unknown flag '" + f + "'");
    }
    if (plan.width <= 0 || plan.height <= 0) throw ScriptError(c.line, "window: size must be positive");
    // The name of a window that is gone may be used again; only a living one blocks it.
    if (names_.count(plan.name) && ctx_->find(names_[plan.name]))
        throw ScriptError(c.line, "window: a window named '" + plan.name + "' exists already");
    HWND h = CreateAppWindow(plan);
    if (!h) throw ScriptError(c.line, "window: could not create '" + plan.name + "'");
    names_[plan.name] = h;
}

void Scenario::windowVerb(const Command& c) {
    HWND h = named(c, c.args[0]);
    const std::string& v = c.verb;
    Window& w = ctx_->get(h);
    if (v == "move") {
        int width = c.args.size() == 5 ? ToInt(c, 3) : w.rect.width();
        int height = c.args.size() == 5 ? ToInt(c, 4) : w.rect.height();
        if (c.args.size() == 4) throw ScriptError(c.line, "move: give both width and height");
        // A move without a size keeps the current one, which is unknown when the script is parsed,
        // so the far edges are checked here. A window 200 wide moved to x 32700 would end at 32900
        // and is refused.
        if (ToInt(c, 1) + width > 32767 || ToInt(c, 2) + height > 32767)
            throw ScriptError(c.line, "move: coordinates must lie within -32768 to 32767");
        MoveWindow(h, ToInt(c, 1), ToInt(c, 2), width, height, TRUE);
    } else if (v == "raise") {
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (v == "lower") {
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (v == "activate") {
        SetActiveWindow(h);
    } else if (v == "minimize") {
        ShowWindow(h, SW_MINIMIZE);
    } else if (v == "restore") {
        ShowWindow(h, SW_RESTORE);
    } else if (v == "close") {
        // Sent, not posted: the window has dealt with WM_CLOSE before the next command runs.
        SendMessage(h, WM_CLOSE, 0, 0);
    } else if (v == "show") {
        ShowWindow(h, SW_SHOWNA);
    } else if (v == "hide") {
        ShowWindow(h, SW_HIDE);
    }
}

void Scenario::press(const Command& c) {
    const std::string& b = c.args[0];
    // Anything but left and right counts as middle; for script lines ParseScript has already
    // refused other words.
    Button button = b == "left" ? Button::Left : b == "right" ? Button::Right : Button::Middle;
    input_.press(button, ToInt(c, 1), ToInt(c, 2));
}

// A press at the centre of a roach's slot, wherever it is at that moment;
// "running" picks the first roach whose sprite is out on the desktop.
void Scenario::pressRoach(const Command& c) {
    ordered_json state = program_.dumpState ? program_.dumpState() : ordered_json();
    int slot = -1;
    if (c.args[0] == "running") {
        for (const auto& s : state.value("slots", ordered_json::array()))
            if (s["settled"] == 0 && slot < 0) slot = s["slot"].get<int>();
        if (slot < 0) return;  // every roach hides: nothing to press on
    } else {
        slot = ToInt(c, 0);
    }
    if (!state.contains("slots") || slot < 0 || slot >= static_cast<int>(state["slots"].size()))
        throw ScriptError(c.line, "press-roach: there is no roach in slot " + c.args[0]);
    auto r = state["slots"][static_cast<size_t>(slot)]["rect"];
    // The copy keeps the line number for errors and gets the arguments press expects. A rect of
    // [100,200,132,232] gives the point 116, 216.
    Command p = c;
    p.args = {c.args.size() > 1 ? c.args[1] : "left",
              std::to_string((r[0].get<int>() + r[2].get<int>()) / 2),
              std::to_string((r[1].get<int>() + r[3].get<int>()) / 2)};
    press(p);
}

void Scenario::key(const Command& c) {
    if (!GetFocus() && !GetActiveWindow()) return;
    std::string k = c.args[0];
    WPARAM vk = 0;
    // -1 stands for a key that gives no character, such as the arrows.
    int ch = -1;
    if (k == "enter") vk = VK_RETURN, ch = '\r';
    else if (k == "esc") vk = VK_ESCAPE, ch = 0x1B;
    else if (k == "tab") vk = VK_TAB, ch = '\t';
    else if (k == "backspace") vk = VK_BACK, ch = 0x08;
    else if (k == "up") vk = VK_UP;
    else if (k == "down") vk = VK_DOWN;
    else if (k == "left") vk = VK_LEFT;
    else if (k == "right") vk = VK_RIGHT;
    else if (k == "space") vk = ' ', ch = ' ';
    else if (k.size() == 1) {
        ch = static_cast<unsigned char>(k[0]);
        // The key code is that of the upper-case letter while the character keeps its case: "a"
        // gives code 65 and character 97.
        vk = static_cast<WPARAM>(std::toupper(ch));
    } else {
        throw ScriptError(c.line, "key: unknown key '" + k + "'");
    }
    input_.key(vk, ch);
}

void Scenario::menu(const Command& c) {
    HWND main = mainWindow();
    if (!running_ || !main) throw ScriptError(c.line, "menu: the program is not running");
    WPARAM id;
    const std::string& a = c.args[0];
    if (a == "close") id = SC_CLOSE;
    else if (a == "restore") id = SC_RESTORE;
    else if (a == "maximize") id = SC_MAXIMIZE;
    else if (a == "move") id = SC_MOVE;
    else id = static_cast<WPARAM>(ToInt(c, 0));
    if (!InputAllowed(main)) {
        // A disabled icon or a system-modal box: the menu cannot be opened.
        events_->print({{"event", "menu-refused"}, {"id", id}});
        return;
    }
    PostMessage(main, WM_SYSCOMMAND, id, 0);
}

void Scenario::dialog(const Command& c) {
    if (!ctx_) throw ScriptError(c.line, "dlg: no dialog is open");
    std::string arg = c.args.size() > 2 ? c.args[2] : "";
    // Splitting into words would lose the blanks, so the text is cut from rest. In "text 12  hi
    // there" the blank after the id is at 7, so the text starts at 8 and keeps its second blank.
    // With nothing after the id the text is empty.
    if (c.args[0] == "text") {
        // The text is everything after the id and one blank, blanks kept.
        size_t at = c.rest.find_first_of(" \t");                  // after "text"
        at = c.rest.find_first_not_of(" \t", at);                 // the id
        at = c.rest.find_first_of(" \t", at);                     // after the id
        arg = at == std::string::npos ? "" : c.rest.substr(at + 1);
    }
    std::string error = DriveDialog(c.args[0], ToInt(c, 1), arg);
    if (!error.empty()) throw ScriptError(c.line, "dlg: " + error);
}

void Scenario::dump() { events_->print(StateDump(program_, iniPath())); }

void Scenario::snapshot(const Command& c) {
    std::string error;
    if (!gfx::writePng(desk_->screen(), c.args[0], &error))
        throw ScriptError(c.line, "snapshot: " + error);
}

void Scenario::startRecording(const Command& c) {
    // A recording still open is closed first, and if that fails the error is charged to this
    // command.
    finishRecording(c.line, "record");
    int fps = c.args.size() > 1 ? ToInt(c, 1) : 10;
    if (fps < 1 || fps > 100) throw ScriptError(c.line, "record: frames a second must be 1 to 100");
    gif_ = std::make_unique<gfx::GifWriter>();
    std::string error;
    const int n = opt_.recordScale;
    if (!gif_->open(c.args[0], desk_->screen().width() * n, desk_->screen().height() * n, &error)) {
        gif_.reset();
        throw RecordError(c.line, "record", error);
    }
    recordLine_ = c.line;
    // Whole milliseconds, rounded down: 30 frames a second gives 33. The first frame is taken at
    // once, and the next is due one period later.
    framePeriod_ = static_cast<std::uint32_t>(1000 / fps);
    nextFrame_ = desk_->now();
    captureFrame();
    nextFrame_ += framePeriod_;
}

void Scenario::captureFrame() {
    if (!gif_) return;
    // GIF delays are in hundredths of a second, so the period is rounded to the nearest: 100 ms
    // gives 10 and 33 ms gives 3.
    const int delay = static_cast<int>((framePeriod_ + 5) / 10);
    if (opt_.recordScale > 1)
        gif_->addFrame(gfx::enlarge(desk_->screen(), opt_.recordScale), delay);
    else
        gif_->addFrame(desk_->screen(), delay);
    if (opt_.onFrame) opt_.onFrame(desk_->now());
}

bool Scenario::stopRecording(std::string* error) {
    if (!gif_) return true;
    const bool ok = gif_->close();
    // The message is copied before the writer that holds it is destroyed. The writer goes even on
    // failure, so a later call finds no recording and does not report the same error twice.
    if (!ok) *error = gif_->error();
    gif_.reset();
    return ok;
}

// A recording that could not be written is an error of the command that ended it.
void Scenario::finishRecording(int line, const std::string& verb) {
    std::string error;
    if (!stopRecording(&error)) throw RecordError(line, verb, error);
}

}  // namespace platform::sim

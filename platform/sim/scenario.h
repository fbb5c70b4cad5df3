// The scenario driver: runs the program on the simulated desktop, driven by
// a script, and prints what happens as JSON lines.
//
// The script's commands run inside whatever message loop is current: the
// desktop's idle hook takes the next command whenever the loop runs dry, so
// a script can answer a message box that opened deep inside a handler.  The
// clock moves only during `run`, and then only from deadline to deadline.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/context.h"
#include "platform/gfx/gif_writer.h"
#include "platform/core/input.h"
#include "platform/sim/json_events.h"
#include "platform/sim/program_info.h"
#include "platform/sim/script.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

struct ScenarioOptions {
    std::optional<std::string> configDir;  // else a fresh temporary folder
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    // Called whenever the running program's loop has nothing left to do:
    // the screen is then exactly what a person would see.
    std::function<void()> whenIdle;
    // Called after each frame recorded, with the virtual time.
    std::function<void(std::uint32_t)> onFrame;
    // Each screen pixel a recording holds is a block this many pixels wide
    // and high.
    int recordScale = 1;
};

class Scenario {
public:
    Scenario(const ProgramInfo& program, ScenarioOptions options);
    ~Scenario();

    // Runs a whole script.  Returns 0, or 2 after a malformed line or a
    // command that could not be carried out (the message went to err).
    int run(const std::string& scriptText);
    // Runs commands already parsed, or made by the caller (line 0: errors name no line).
    int run(std::vector<Command> commands);

    // For the demo recorder: the screen after the run.
    const gfx::Surface* screen() const { return desk_ ? &desk_->screen() : nullptr; }

private:
    void exec(const Command& c);
    bool onIdle(std::optional<std::uint32_t> deadline);
    void ensureDesktop();
    void startProgram(const Command& c, bool second);
    void addWindow(const Command& c);
    void declareMonitors(const Command& c);
    void windowVerb(const Command& c);
    void press(const Command& c);
    void pressRoach(const Command& c);
    void key(const Command& c);
    void menu(const Command& c);
    void dialog(const Command& c);
    void dump();
    void snapshot(const Command& c);
    void startRecording(const Command& c);
    bool stopRecording(std::string* error);
    void finishRecording(int line, const std::string& verb);
    void captureFrame();
    HWND named(const Command& c, const std::string& name);
    HWND mainWindow();
    std::string iniPath() const;

    ProgramInfo program_;
    ScenarioOptions opt_;
    std::string configDir_;
    bool tempConfig_ = false;
    int width_ = 640, height_ = 480;
    std::int64_t epoch_ = 0;
    std::unique_ptr<SimDesktop> desk_;
    std::unique_ptr<Context> ctx_;
    std::unique_ptr<ContextScope> scope_;
    std::unique_ptr<JsonEvents> events_;
    std::map<std::string, HWND> names_;
    Input input_;
    std::vector<Command> script_;
    size_t pc_ = 0;
    bool running_ = false;   // the program is inside its entry
    std::optional<std::uint32_t> runUntil_;
    // recording
    std::unique_ptr<gfx::GifWriter> gif_;
    std::uint32_t framePeriod_ = 100, nextFrame_ = 0;
    int recordLine_ = 0;
    Faults faults_;
    HINSTANCE firstInstance_ = 0;
    std::uint16_t nextInstance_ = 0x0200;
    void advanceTopLevel(std::uint32_t until);
    void applyFaults();
};

}  // namespace platform::sim

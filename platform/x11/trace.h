// What the X11 desktop did, as JSON lines in a file, for tests and for
// finding out why a roach did what it did on a real desktop.
//
// Off unless SKITTRAX_X11_TRACE names a file.  Each line is one object with
// "event" and "t" (milliseconds since the start):
//   start   {"screen":[w,h],"wm":bool,"pid":n}      the layer is up
//   second  {}                                      another copy already runs
//   draw    {"icon":"SKTX_N","x":..,"y":..}         a sprite drawn on the desktop
//   erased  {"rect":[l,t,r,b]}                      none of that sprite's pixels is left
//   press   {"button":1,"x":..,"y":..,"up":bool}    a press or release on a sprite
//   window  {"handle":n,"class":"RoachClass","rect":[l,t,r,b],"visible":bool}
//           a window of the program changed;  {"handle":n,"gone":true} when destroyed
//   minimize {"title":"..."}  beep {}  lowered {}  resize {"screen":[w,h]}
//   signal  {"signal":15}     lost {}
//   exit    {"code":0,"xErrors":0}   xErrors: X errors that were not expected
// Lines are flushed as they are written, so a test can follow them live.
#pragma once

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::x11 {

class Trace {
public:
    // Null when the variable is unset or the file cannot be opened.
    static std::unique_ptr<Trace> FromEnvironment();
    explicit Trace(std::FILE* f);  // takes the file over
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void write(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

private:
    std::FILE* file_;
    long long startMs_;
};

}  // namespace platform::x11

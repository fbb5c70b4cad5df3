// The compositor's windows into the layer's window table.
//
// A WindowSource answers with a whole list each time it is asked; the layer
// wants to hear of each change (a window added, moved, restacked, gone) so
// that the exposure machinery runs for it and a roach under a window notices
// when that window goes.  ForeignSync keeps the last list and turns the
// difference to the next one into foreign.h's calls.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/foreign.h"
#include "platform/wayland/window_source.h"
#include "platform/win16.h"

namespace platform::wayland {

class ForeignSync {
public:
    // scale: layout pixels per pixel of the program's.
    explicit ForeignSync(int scale) : scale_(scale) {}
    ~ForeignSync();
    ForeignSync(const ForeignSync&) = delete;
    ForeignSync& operator=(const ForeignSync&) = delete;

    // Brings the layer's table in step with this list.
    void apply(const WindowList& windows);
    // Every window went (the compositor is gone).  The destructor leaves
    // the layer alone: it may have ended first.
    void clear();

    // The layer's handle of a window the source named; 0 when unknown.
    HWND handleOf(std::uint64_t id) const;

private:
    int scale_;
    std::unordered_map<std::uint64_t, HWND> handles_;
    std::unordered_map<HWND, ForeignState> shown_;  // as last told to the layer
    std::uint64_t focused_ = 0;                     // the source's focused window, 0: none
};

}  // namespace platform::wayland

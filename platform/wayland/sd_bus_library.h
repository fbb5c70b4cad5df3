// libsystemd's bus calls, loaded only when the program looks for KWin.
//
// KWin's windows come over the session bus, which sd-bus speaks.  Linked
// in, libsystemd and the six libraries it brings would load into every run,
// on X11 and under sway too, for about 0.9 MB more resident memory and
// their start-up cost; loaded here, only a run that asks for KWin pays.
// The headers come from libsystemd-dev as usual; only the calls are looked
// up in libsystemd.so.0 at run time.
#pragma once

#include <systemd/sd-bus.h>

namespace platform::wayland {

struct SdBusCalls {
    decltype(&::sd_bus_open_user) open_user;
    decltype(&::sd_bus_flush_close_unref) flush_close_unref;
    decltype(&::sd_bus_flush) flush;
    decltype(&::sd_bus_get_fd) get_fd;
    decltype(&::sd_bus_process) process;
    decltype(&::sd_bus_wait) wait;
    decltype(&::sd_bus_request_name) request_name;
    decltype(&::sd_bus_add_match) add_match;
    decltype(&::sd_bus_add_object) add_object;
    decltype(&::sd_bus_slot_unref) slot_unref;
    decltype(&::sd_bus_call) call;
    decltype(&::sd_bus_call_method) call_method;
    decltype(&::sd_bus_message_new_method_call) message_new_method_call;
    decltype(&::sd_bus_message_append) message_append;
    decltype(&::sd_bus_message_read) message_read;
    decltype(&::sd_bus_message_unref) message_unref;
    decltype(&::sd_bus_message_get_sender) message_get_sender;
    decltype(&::sd_bus_message_is_method_call) message_is_method_call;
    decltype(&::sd_bus_reply_method_return) reply_method_return;
    decltype(&::sd_bus_error_set) error_set;
    decltype(&::sd_bus_error_free) error_free;
};

// The calls, loaded on the first call and kept for the run; null when
// libsystemd.so.0 or one of the calls is not there.
const SdBusCalls* LoadSdBus();

}  // namespace platform::wayland

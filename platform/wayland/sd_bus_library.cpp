/*
 * Opens libsystemd at run time and looks up each sd-bus function by name into a table of pointers.
 * LoadSdBus runs Load on its first call and hands out that one result from then on. Load gives a
 * full table or none, so a caller that gets a pointer need not test single entries.
 */
#include "platform/wayland/sd_bus_library.h"

#include <dlfcn.h>

#include <optional>

namespace platform::wayland {

namespace {

// F is taken from the table's field, so the cast gives the type the systemd header declares.
template <typename F>
bool Find(void* library, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(library, name));
    return into != nullptr;
}

std::optional<SdBusCalls> Load() {
    // Kept open for the run: the calls are used until the program ends.
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    SdBusCalls c{};
    // The chain stops at the first name not found; the fields after it stay null, and the whole
    // table is then thrown away.
    bool all = Find(library, "sd_bus_open_user", c.open_user) &&
               Find(library, "sd_bus_flush_close_unref", c.flush_close_unref) &&
               Find(library, "sd_bus_flush", c.flush) && Find(library, "sd_bus_get_fd", c.get_fd) &&
               Find(library, "sd_bus_process", c.process) && Find(library, "sd_bus_wait", c.wait) &&
               Find(library, "sd_bus_request_name", c.request_name) &&
               Find(library, "sd_bus_add_match", c.add_match) &&
               Find(library, "sd_bus_add_object", c.add_object) &&
               Find(library, "sd_bus_slot_unref", c.slot_unref) &&
               Find(library, "sd_bus_call", c.call) &&
               Find(library, "sd_bus_call_method", c.call_method) &&
               Find(library, "sd_bus_message_new_method_call", c.message_new_method_call) &&
               Find(library, "sd_bus_message_append", c.message_append) &&
               Find(library, "sd_bus_message_read", c.message_read) &&
               Find(library, "sd_bus_message_unref", c.message_unref) &&
               Find(library, "sd_bus_message_get_sender", c.message_get_sender) &&
               Find(library, "sd_bus_message_is_method_call", c.message_is_method_call) &&
               Find(library, "sd_bus_reply_method_return", c.reply_method_return) &&
               Find(library, "sd_bus_error_set", c.error_set) &&
               Find(library, "sd_bus_error_free", c.error_free);
    if (!all) {
        dlclose(library);
        return std::nullopt;
    }
    return c;
}

}  // namespace

const SdBusCalls* LoadSdBus() {
    // Set up once, even with several threads calling; a failure is kept too, so later calls return
    // null without trying again.
    static const std::optional<SdBusCalls> calls = Load();
    return calls ? &*calls : nullptr;
}

}  // namespace platform::wayland

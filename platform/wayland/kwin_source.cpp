#include "platform/wayland/kwin_source.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/wayland/kwin_windows.h"
#include "platform/wayland/sd_bus_library.h"

namespace platform::wayland {

namespace {

constexpr char kKWin[] = "org.kde.KWin";
constexpr char kObjectPath[] = "/org/skittrax/Windows";
constexpr char kInterface[] = "org.skittrax.Windows";
// KWin answers at once unless it is stuck; the program must not hang with it.
constexpr std::uint64_t kCallTimeoutUs = 3'000'000;
// The script's first list comes as soon as KWin has read and run it; when
// it has not come in a second, the script is run another way (start()).
constexpr auto kFirstTryWait = std::chrono::seconds(1);
constexpr auto kFirstListWait = std::chrono::seconds(5);
// Refused lists are reported this many times, so that a sender that keeps
// trying cannot fill the log.
constexpr int kReportsKept = 10;

// libsystemd, loaded by OpenKWinSource before anything here runs.
const SdBusCalls& Sd() {
    return *LoadSdBus();
}

struct BusUnref {
    void operator()(sd_bus* b) const { Sd().flush_close_unref(b); }
};
struct SlotUnref {
    void operator()(sd_bus_slot* s) const { Sd().slot_unref(s); }
};
struct MessageUnref {
    void operator()(sd_bus_message* m) const { Sd().message_unref(m); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;
using Slot = std::unique_ptr<sd_bus_slot, SlotUnref>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// sd_bus_error, freed on every path.
struct BusError {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~BusError() { Sd().error_free(&e); }
    std::string text(int r) const {
        if (e.message) return e.message;
        return std::string("error ") + std::to_string(-r);
    }
};

// A call to KWin with a time limit of ours (sd-bus waits 25 s by default).
template <typename... Args>
Message CallKWin(sd_bus* bus, const char* path, const char* iface, const char* method,
                 BusError& error, int& r, const char* types = nullptr, Args... args) {
    sd_bus_message* call = nullptr;
    r = Sd().message_new_method_call(bus, &call, kKWin, path, iface, method);
    Message owned(call);
    if (r >= 0 && types) r = Sd().message_append(call, types, args...);
    sd_bus_message* reply = nullptr;
    if (r >= 0) r = Sd().call(bus, call, kCallTimeoutUs, &error.e, &reply);
    return Message(r >= 0 ? reply : nullptr);
}

// The script as KWin reads it: a file of ours, gone when the source ends.
class ScriptFile {
public:
    ScriptFile() = default;
    ~ScriptFile() { remove(); }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    bool write(const std::string& text) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::string pattern =
            std::string(runtime && *runtime ? runtime : "/tmp") + "/skittrax-kwin-XXXXXX.js";
        int fd = ::mkstemps(pattern.data(), 3);
        if (fd < 0) return false;
        path_ = pattern;
        std::string_view left = text;
        while (!left.empty()) {
            ssize_t n = ::write(fd, left.data(), left.size());
            if (n <= 0) break;
            left.remove_prefix(static_cast<std::size_t>(n));
        }
        ::close(fd);
        return left.empty();
    }
    const std::string& path() const { return path_; }
    void remove() {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
    }

private:
    std::string path_;
};

std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class KWinSource : public WindowSource {
public:
    explicit KWinSource(Bus bus) : bus_(std::move(bus)), pid_(static_cast<int>(::getpid())) {}

    ~KWinSource() override {
        if (!pluginName_.empty() && !gone_) {
            BusError error;
            int r;
            CallKWin(bus_.get(), "/Scripting", "org.kde.kwin.Scripting", "unloadScript", error, r,
                     "s", pluginName_.c_str());
        }
        // The slots hold the bus; they go before it.
        object_.reset();
        ownerWatch_.reset();
    }

    // Everything up to the first list; what is missing when it fails.
    std::string start() {
        sd_bus* bus = bus_.get();
        sd_bus_slot* slot = nullptr;
        // Watched before the owner is asked, so that KWin going in between
        // is not missed.
        int r = Sd().add_match(bus, &slot,
                               "type='signal',sender='org.freedesktop.DBus',"
                               "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                               "arg0='org.kde.KWin'",
                               &KWinSource::OnOwnerChanged, this);
        ownerWatch_.reset(slot);
        if (r < 0) return "the session bus refused a watch on KWin";
        {
            BusError error;
            sd_bus_message* reply = nullptr;
            r = Sd().call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "GetNameOwner", &error.e, &reply, "s",
                                 kKWin);
            Message owned(reply);
            const char* owner = nullptr;
            if (r < 0 || Sd().message_read(reply, "s", &owner) < 0 || !owner)
                return "KWin is not on the session bus (no org.kde.KWin)";
            kwinOwner_ = owner;
        }

        serviceName_ = "org.skittrax.Windows.p" + std::to_string(pid_);
        // Taken by someone else, the name would bring them our window lists.
        r = Sd().request_name(bus, serviceName_.c_str(), 0);
        if (r < 0) return "the session bus name " + serviceName_ + " is taken";
        r = Sd().add_object(bus, &slot, kObjectPath, &KWinSource::OnCall, this);
        object_.reset(slot);
        if (r < 0) return "the session bus refused our object";

        ScriptFile file;
        std::string text = ReplaceAll(ReplaceAll(kKWinScript, "@SERVICE@", serviceName_), "@PID@",
                                      std::to_string(pid_));
        if (!file.write(text)) return "the KWin script could not be written to a file";

        std::string plugin = "skittrax-" + std::to_string(pid_);
        BusError error;
        // A script of that name left by a process of the same number that
        // ended without unloading it would make loading fail.
        CallKWin(bus, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", error, r, "s",
                 plugin.c_str());
        BusError loadError;
        Message loaded = CallKWin(bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                  loadError, r, "ss", file.path().c_str(), plugin.c_str());
        std::int32_t id = -1;
        if (!loaded || Sd().message_read(loaded.get(), "i", &id) < 0 || id < 0)
            return "KWin did not load our script (org.kde.KWin /Scripting: " +
                   (loaded ? std::string("refused") : loadError.text(r)) + ")";
        pluginName_ = plugin;
        // KWin numbers a script by the length of its list of scripts, so
        // after another script was unloaded the number (and the object path
        // "/<number>") may still be the one being unloaded: the call to run
        // then reaches that one, or nothing.  Scripting.start runs every
        // loaded script that is not running yet, ours among them.
        BusError runError;
        std::string scriptPath = "/" + std::to_string(id);
        CallKWin(bus, scriptPath.c_str(), "org.kde.kwin.Script", "run", runError, r);
        if (std::string why = waitForList(kFirstTryWait); why.empty() || gone_) return why;
        BusError startError;
        if (!CallKWin(bus, "/Scripting", "org.kde.kwin.Scripting", "start", startError, r))
            return "KWin did not run our script (" + startError.text(r) + ")";
        return waitForList(kFirstListWait);
    }

    // Takes the bus's messages until the script's first list comes; what
    // went wrong when it does not come within `wait`.
    std::string waitForList(std::chrono::steady_clock::duration wait) {
        sd_bus* bus = bus_.get();
        auto deadline = std::chrono::steady_clock::now() + wait;
        while (!received_ && !gone_) {
            int r = Sd().process(bus, nullptr);
            if (r < 0) return "the session bus connection broke";
            if (r > 0) continue;
            auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                return "KWin's script sent no window list";
            Sd().wait(bus,
                      static_cast<std::uint64_t>(
                          std::chrono::duration_cast<std::chrono::microseconds>(left).count()));
        }
        return gone_ ? "KWin left the session bus" : "";
    }

    std::string_view name() const override { return "KWin"; }
    int fd() const override { return gone_ ? -1 : Sd().get_fd(bus_.get()); }

    bool readEvents() override {
        for (;;) {
            int r = Sd().process(bus_.get(), nullptr);
            if (r < 0) {
                gone_ = true;
                changed_ = true;
                break;
            }
            if (r == 0) break;
        }
        // The answers to the script's calls leave now, not at the next wake.
        if (!gone_) Sd().flush(bus_.get());
        bool changed = changed_;
        changed_ = false;
        return changed;
    }

    std::optional<WindowList> windows() override {
        if (gone_) return std::nullopt;
        return list_;
    }

private:
    // Our object's one method; any other call is left to sd-bus, which
    // answers that there is no such method.
    static int OnCall(sd_bus_message* m, void* self, sd_bus_error* error) {
        if (Sd().message_is_method_call(m, kInterface, "Update") <= 0) return 0;
        return static_cast<KWinSource*>(self)->update(m, error);
    }

    int update(sd_bus_message* m, sd_bus_error* error) {
        const char* sender = Sd().message_get_sender(m);
        if (!sender || kwinOwner_ != sender) {
            report(std::string("a window list from ") + (sender ? sender : "an unnamed sender") +
                   ", which is not KWin, was refused");
            return Sd().error_set(error, SD_BUS_ERROR_ACCESS_DENIED,
                                  "only KWin sends window lists here");
        }
        const char* text = nullptr;
        int r = Sd().message_read(m, "s", &text);
        if (r < 0) return r;
        std::string why;
        if (std::optional<WindowList> list = KWinWindows(text, pid_, why)) {
            list_ = std::move(*list);
            received_ = true;
            changed_ = true;
        } else {
            report("KWin's window list was refused (" + why + "); the last good one is kept");
        }
        return Sd().reply_method_return(m, "");
    }

    static int OnOwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<KWinSource*>(userdata);
        const char *name = nullptr, *before = nullptr, *after = nullptr;
        if (Sd().message_read(m, "sss", &name, &before, &after) < 0) return 0;
        // The signal comes from the bus itself (the match names it as the
        // sender), so it can be believed.
        if (!after || self->kwinOwner_ != after) {
            self->gone_ = true;
            self->changed_ = true;
        }
        return 0;
    }

    void report(const std::string& line) {
        if (reports_ >= kReportsKept) return;
        ++reports_;
        std::fprintf(stderr, "skittrax: %s%s\n", line.c_str(),
                     reports_ == kReportsKept ? " (no more such lines are written)" : "");
    }

    Bus bus_;
    Slot ownerWatch_, object_;
    int pid_;
    std::string kwinOwner_;    // KWin's unique name on the bus: the one sender believed
    std::string serviceName_;  // ours, written into the script
    std::string pluginName_;   // the script's, to unload it; empty until loaded
    WindowList list_;          // the last good list
    bool received_ = false;
    bool changed_ = false;
    bool gone_ = false;
    int reports_ = 0;
};

}  // namespace

std::unique_ptr<WindowSource> OpenKWinSource(std::string& missing) {
    if (!LoadSdBus()) {
        missing =
            "libsystemd.so.0, which speaks the session bus KWin is found on, cannot be loaded";
        return nullptr;
    }
    sd_bus* raw = nullptr;
    if (int r = Sd().open_user(&raw); r < 0) {
        missing = "there is no session bus to find KWin on";
        return nullptr;
    }
    auto source = std::make_unique<KWinSource>(Bus(raw));
    if (std::string why = source->start(); !why.empty()) {
        missing = why;
        return nullptr;
    }
    return source;
}

}  // namespace platform::wayland

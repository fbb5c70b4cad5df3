#include "platform/wayland/sway_source.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/sway_tree.h"

namespace platform::wayland {

namespace {

class SwaySource : public WindowSource {
public:
    SwaySource(IpcSocket requests, IpcSocket events)
        : requests_(std::move(requests)), events_(std::move(events)) {}

    std::string_view name() const override { return "sway"; }
    int fd() const override { return events_.fd(); }

    bool readEvents() override {
        if (!events_.readAvailable(reader_) || reader_.broken()) {
            // The events are over: say so once, and the next question to
            // the tree finds out whether sway is gone.
            bool first = !eventsEnded_;
            eventsEnded_ = true;
            return first;
        }
        bool changed = false;
        while (std::optional<IpcMessage> m = reader_.next())
            if (m->type == kIpcWindowEvent || m->type == kIpcWorkspaceEvent) changed = true;
        return changed;
    }

    // Once the events have ended sway has closed on us: it does so only on
    // its way out, and a socket at its end would wake the caller's poll for
    // ever.
    std::optional<WindowList> windows() override {
        if (eventsEnded_) return std::nullopt;
        std::optional<std::string> tree = requests_.request(IpcType::kGetTree, "");
        if (!tree) return std::nullopt;
        return SwayWindows(*tree, static_cast<int>(::getpid()));
    }

private:
    IpcSocket requests_, events_;
    IpcReader reader_;
    bool eventsEnded_ = false;
};

}  // namespace

std::unique_ptr<WindowSource> OpenSwaySource(const std::string& socketPath,
                                             std::string& missing) {
    std::string error;
    IpcSocket requests = IpcSocket::Connect(socketPath, error);
    IpcSocket events = requests.valid() ? IpcSocket::Connect(socketPath, error) : IpcSocket();
    if (!events.valid()) {
        missing = "sway's IPC socket does not answer (" + error + ")";
        return nullptr;
    }
    // Anything that answers get_tree with a tree speaks sway's (or i3's)
    // protocol.  The subscription's answer is read here, before the socket
    // is handed to the caller's poll; an event that came with it is not
    // missed, for the caller asks for the windows at once.
    std::optional<std::string> tree = requests.request(IpcType::kGetTree, "");
    if (!tree || !SwayWindows(*tree, 0)) {
        missing = "SWAYSOCK (" + socketPath + ") gives no window tree";
        return nullptr;
    }
    std::optional<std::string> subscribed =
        events.request(IpcType::kSubscribe, R"(["window","workspace"])");
    nlohmann::json answer =
        nlohmann::json::parse(subscribed.value_or(""), nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object() || answer.value("success", false) != true) {
        missing = "SWAYSOCK (" + socketPath + ") refused to send window events";
        return nullptr;
    }
    return std::make_unique<SwaySource>(std::move(requests), std::move(events));
}

}  // namespace platform::wayland

// Placeholder until the sway source lands: no compositor's windows are known.
#include "platform/wayland/foreign_sync.h"
#include "platform/wayland/window_source.h"

namespace platform::wayland {

std::unique_ptr<WindowSource> OpenWindowSource(std::string& missing) {
    missing = "no window source for this compositor";
    return nullptr;
}

ForeignSync::~ForeignSync() = default;
void ForeignSync::apply(const WindowList&) {}
void ForeignSync::clear() {}
HWND ForeignSync::handleOf(std::uint64_t) const { return 0; }

}  // namespace platform::wayland

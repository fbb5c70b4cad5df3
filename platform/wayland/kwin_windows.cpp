#include "platform/wayland/kwin_windows.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace platform::wayland {

namespace {

using nlohmann::json;

// Layout coordinates beyond this are no screen's: a window there is a
// fault of the sender, and would overflow the layer's arithmetic.
constexpr std::int64_t kMaxCoordinate = 1 << 20;
// KWin's script numbers its windows from 1; JavaScript counts exactly up
// to 2^53.
constexpr std::uint64_t kMaxId = std::uint64_t{1} << 53;

struct Reader {
    const json& node;
    std::string& error;
    std::size_t index;

    bool fail(const char* key, const char* want) {
        error = "window " + std::to_string(index) + ": \"" + key + "\" is not " + want;
        return false;
    }

    bool integer(const char* key, std::int64_t low, std::int64_t high, std::int64_t& out) {
        auto it = node.find(key);
        if (it == node.end() || !it->is_number_integer()) return fail(key, "an integer");
        // An unsigned JSON number above int64's range reads as negative.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(high))
            return fail(key, "in range");
        out = it->get<std::int64_t>();
        if (out < low || out > high) return fail(key, "in range");
        return true;
    }

    // An optional integer: `out` keeps its value when the key is absent.
    bool maybeInteger(const char* key, std::int64_t low, std::int64_t high, std::int64_t& out) {
        return !node.contains(key) || integer(key, low, high, out);
    }

    bool flag(const char* key, bool& out) {
        auto it = node.find(key);
        if (it == node.end() || !it->is_boolean()) return fail(key, "true or false");
        out = it->get<bool>();
        return true;
    }

    // Text is optional (a window may have no title); when given it must be
    // text, and is cut on a character boundary.
    bool text(const char* key, std::string& out) {
        auto it = node.find(key);
        if (it == node.end() || it->is_null()) return true;
        if (!it->is_string()) return fail(key, "text");
        out = it->get<std::string>();
        if (out.size() > kKWinTextMaxBytes) {
            std::size_t cut = kKWinTextMaxBytes;
            while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
            out.resize(cut);
        }
        return true;
    }
};

}  // namespace

std::optional<WindowList> KWinWindows(std::string_view listJson, int ownPid, std::string& error) {
    if (listJson.size() > kKWinListMaxBytes) {
        error = "the list is " + std::to_string(listJson.size()) + " bytes long, more than " +
                std::to_string(kKWinListMaxBytes);
        return std::nullopt;
    }
    json list = json::parse(listJson, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) {
        error = list.is_discarded() ? "not JSON" : "not a list of windows";
        return std::nullopt;
    }
    if (list.size() > kKWinListMaxWindows) {
        error = std::to_string(list.size()) + " windows, more than " +
                std::to_string(kKWinListMaxWindows);
        return std::nullopt;
    }
    WindowList shown;
    std::unordered_set<std::uint64_t> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& node = list[i];
        if (!node.is_object()) {
            error = "window " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        Reader r{node, error, i};
        std::int64_t id, x, y, w, h, pid;
        bool minimized, current, fullscreen, active;
        SourceWindow win;
        if (!r.integer("id", 1, kMaxId, id) ||
            !r.integer("x", -kMaxCoordinate, kMaxCoordinate, x) ||
            !r.integer("y", -kMaxCoordinate, kMaxCoordinate, y) ||
            !r.integer("w", 0, kMaxCoordinate, w) || !r.integer("h", 0, kMaxCoordinate, h) ||
            !r.integer("pid", 0, INT32_MAX, pid) || !r.flag("minimized", minimized) ||
            !r.flag("current", current) || !r.flag("fullscreen", fullscreen) ||
            !r.flag("active", active) || !r.text("title", win.title) || !r.text("class", win.appId))
            return std::nullopt;
        // Where the window's own surface lies, inside KWin's frame.
        std::int64_t cx = x, cy = y;
        if (!r.maybeInteger("cx", -kMaxCoordinate, kMaxCoordinate, cx) ||
            !r.maybeInteger("cy", -kMaxCoordinate, kMaxCoordinate, cy))
            return std::nullopt;
        // Two windows of one id would be one window in two places to the
        // layer's table.
        if (!ids.insert(static_cast<std::uint64_t>(id)).second) {
            error = "window " + std::to_string(i) + ": id " + std::to_string(id) + " comes twice";
            return std::nullopt;
        }
        if (minimized || !current) continue;
        win.id = static_cast<std::uint64_t>(id);
        win.rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                    static_cast<int>(y + h)};
        win.ours = ownPid > 0 && pid == ownPid;
        win.surface = win.rect.offset(static_cast<int>(cx - x), static_cast<int>(cy - y));
        win.focused = active;
        win.fullscreen = fullscreen;
        shown.push_back(std::move(win));
    }
    error.clear();
    return shown;
}

}  // namespace platform::wayland

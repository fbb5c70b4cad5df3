#include "platform/core/context.h"

#include <algorithm>
#include <cctype>

#include "platform/core/internal.h"

namespace platform {

namespace {
Context* current = nullptr;
}

Context::Context(Desktop& d) : desktop(d) {}

Context::~Context() {
    if (current == this) current = nullptr;
}

Context& ctx() {
    return *current;
}

ContextScope::ContextScope(Context& c) : previous_(current) {
    current = &c;
}
ContextScope::~ContextScope() {
    current = previous_;
}

HANDLE Context::newHandle(std::uint16_t& counter, std::uint16_t first) {
    // Handles count upwards and wrap; a value still in use is skipped, so a
    // stale handle keeps naming nothing for as long as possible.
    for (int tries = 0; tries < 0x10000; ++tries) {
        std::uint16_t h = counter;
        counter = static_cast<std::uint16_t>(counter + 1);
        if (counter < first) counter = first;
        if (h < first) continue;
        bool used = windows.count(h) || localHeap.count(h) || dcs.count(h) || brushes.count(h) ||
                    menus.count(h);
        if (!used) return h;
    }
    return 0;
}

Window* Context::find(HWND h) {
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : it->second.get();
}

void Window::setClassName(std::string name) {
    classKey = upper(name);
    className = std::move(name);
}

Window& Context::get(HWND h) {
    return *windows.at(h);
}

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    // ASCII, as upper() is in the C locale the program runs in.
    auto fold = [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}

std::string upper(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return r;
}

}  // namespace platform

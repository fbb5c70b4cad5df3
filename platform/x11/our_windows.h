// Which X windows are ours, and what each is.
//
// Three parts of the X11 desktop make windows: the sprite layer its pool,
// OwnWindows the program's icon, menus and boxes, and the instance lock its
// selection window.  The mirror must never take one of them for another
// program's window, a press on a sprite is the desktop's, and an event on
// one of the program's windows goes to the window of the layer it shows.
// This one table answers all three.  A window stays ours after it is
// destroyed: the events sent before its end still arrive, and must not make
// it look like someone else's.
#pragma once

#include <unordered_map>

#include "platform/win16.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

class OurWindows {
public:
    void addSprite(XWindow w) { table_[w] = {Kind::Sprite, 0}; }
    // A window that shows hwnd, a top-level window of the program's.
    void addShown(XWindow w, HWND hwnd) { table_[w] = {Kind::Shown, hwnd}; }
    // Any other window of ours (the instance lock's).
    void addOther(XWindow w) { table_.try_emplace(w, Entry{Kind::Other, 0}); }
    // The window no longer shows a window of the program's.
    void dropShown(XWindow w) {
        if (auto it = table_.find(w); it != table_.end()) it->second = {Kind::Other, 0};
    }

    bool ours(XWindow w) const { return table_.count(w) != 0; }
    bool isSprite(XWindow w) const { return kindOf(w) == Kind::Sprite; }
    // The program's window that w shows, 0 when none.
    HWND shown(XWindow w) const {
        auto it = table_.find(w);
        return it == table_.end() ? 0 : it->second.hwnd;
    }

private:
    enum class Kind { Unknown, Sprite, Shown, Other };
    struct Entry {
        Kind kind = Kind::Unknown;
        HWND hwnd = 0;
    };
    Kind kindOf(XWindow w) const {
        auto it = table_.find(w);
        return it == table_.end() ? Kind::Unknown : it->second.kind;
    }

    std::unordered_map<XWindow, Entry> table_;
};

}  // namespace platform::x11

/*
 * Draws three 32 x 32 pictures with filled rectangles and single pixels, and hands them out as
 * icon handles. PlaygroundIcon looks a name up in the current context and, on the first request,
 * takes a new handle and ties it to the picture. Handles belong to a context, while the pictures
 * are built once for the process and shared by pointer.
 */
#include "platform/sim/playground_icons.h"

#include <array>

#include "platform/core/context.h"
#include "platform/gfx/surface.h"

namespace platform::sim {

namespace {

constexpr int kSize = 32;

// Paints on a 32 x 32 picture whose pixels start out transparent.
class IconCanvas {
public:
    // Colour and opacity are separate arrays, because colour 0 is a value a picture may use and
    // cannot also mean transparent.
    IconCanvas() : pixels_(kSize * kSize, 0), opaque_(kSize * kSize, false) {}

    // All drawing ends here, so shapes may run over the edge and are simply cut off. Pixels are
    // stored row by row: x 5, y 2 is index 69.
    void put(int x, int y, gfx::Color c) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        pixels_[y * kSize + x] = c;
        opaque_[y * kSize + x] = true;
    }
    void fill(int l, int t, int r, int b, gfx::Color c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) put(x, y, c);
    }
    // The edge colour fills the whole box and the inside then covers all but a one-pixel border.
    void box(int l, int t, int r, int b, gfx::Color inside, gfx::Color edge) {
        fill(l, t, r, b, edge);
        fill(l + 1, t + 1, r - 1, b - 1, inside);
    }
    gfx::Icon icon() const { return {kSize, kSize, pixels_, opaque_}; }

private:
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> opaque_;
};

// A spiral-bound pad with lines of writing.
gfx::Icon NotepadPicture() {
    IconCanvas c;
    c.box(6, 3, 27, 31, gfx::White, gfx::Black);
    c.fill(7, 4, 26, 8, gfx::Cyan);
    // Six rings, at x 8 to 23 in steps of 3, starting two rows above the pad's top edge.
    for (int x = 8; x < 26; x += 3) c.fill(x, 1, x + 1, 6, gfx::Black);
    // Right ends of the six lines of writing, uneven like real text; the rows run from y 11 to 26
    // in steps of 3.
    constexpr std::array<int, 6> kLineEnds{24, 21, 24, 18, 23, 15};
    for (size_t i = 0; i < kLineEnds.size(); ++i)
        c.fill(9, 11 + 3 * static_cast<int>(i), kLineEnds[i], 12 + 3 * static_cast<int>(i),
               gfx::DarkGray);
    return c.icon();
}

// A filing cabinet with a folder sticking out of its top drawer.
gfx::Icon FileManagerPicture() {
    IconCanvas c;
    c.box(4, 6, 28, 31, gfx::LightGray, gfx::Black);
    c.box(7, 9, 25, 18, gfx::LightGray, gfx::DarkGray);
    c.box(7, 20, 25, 29, gfx::LightGray, gfx::DarkGray);
    c.fill(13, 13, 19, 15, gfx::Black);
    c.fill(13, 24, 19, 26, gfx::Black);
    // Drawn after the drawers so that it covers the top edge of the upper one.
    c.box(9, 2, 22, 10, gfx::Yellow, gfx::DarkYellow);
    c.fill(9, 1, 14, 3, gfx::DarkYellow);
    return c.icon();
}

// A round face at ten past ten.
gfx::Icon ClockPicture() {
    IconCanvas c;
    constexpr int cx = 16, cy = 16, r = 14;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            // Squared distances avoid a square root: 169 to 196 is the black rim, less is the
            // white face, and more stays transparent.
            int d = x * x + y * y;
            if (d <= r * r) c.put(cx + x, cy + y, d >= (r - 1) * (r - 1) ? gfx::Black : gfx::White);
        }
    constexpr std::array<std::array<int, 2>, 4> kMarks{{{0, -11}, {11, 0}, {0, 11}, {-11, 0}}};
    for (const auto& m : kMarks)
        c.fill(cx + m[0] - 1, cy + m[1] - 1, cx + m[0] + 1, cy + m[1] + 1, gfx::DarkBlue);
    // Multiplying before dividing keeps the slope in whole numbers: i = 3 rises 2, i = 7 rises 5.
    // The same lines drawn again one row lower make the hands thicker.
    for (int i = 0; i <= 7; ++i) c.put(cx - i, cy - i * 5 / 7, gfx::Black);  // hour hand at ten
    for (int i = 0; i <= 9; ++i) c.put(cx + i, cy - i * 5 / 9, gfx::Black);  // minute hand at two
    for (int i = 0; i <= 7; ++i) c.put(cx - i, cy - i * 5 / 7 + 1, gfx::Black);
    for (int i = 0; i <= 9; ++i) c.put(cx + i, cy - i * 5 / 9 + 1, gfx::Black);
    c.fill(cx - 1, cy - 1, cx + 2, cy + 2, gfx::DarkRed);
    return c.icon();
}

const gfx::Icon& Picture(AppIcon which) {
    // Built once and never changed: every context may point at them.
    static const std::array<gfx::Icon, 3> kPictures{NotepadPicture(), FileManagerPicture(),
                                                    ClockPicture()};
    // The array is indexed by the enum's value, so its order must match AppIcon.
    return kPictures[static_cast<size_t>(which)];
}

const char* Name(AppIcon which) {
    switch (which) {
        case AppIcon::Notepad:
            return "#PLAYGROUND_NOTEPAD";
        case AppIcon::FileManager:
            return "#PLAYGROUND_FILEMANAGER";
        case AppIcon::Clock:
            return "#PLAYGROUND_CLOCK";
    }
    return "";
}

}  // namespace

HICON PlaygroundIcon(AppIcon which) {
    Context& c = ctx();
    std::string key = Name(which);
    // Looking the name up first gives repeated calls in one context the same handle.
    auto it = c.iconHandles.find(key);
    if (it != c.iconHandles.end()) return it->second;
    HICON h = c.nextIcon++;
    c.iconHandles[key] = h;
    c.iconPictures[h] = &Picture(which);
    return h;
}

}  // namespace platform::sim

// Pictures at another size as pixel art: every pixel of the result has a
// colour of the original, never a blend of two, so a roach enlarged for a
// HiDPI menu or shrunk for a tray stays crisp and in the 16-colour palette.
#pragma once

#include <cstdint>

#include "platform/gfx/surface.h"

namespace gfx {

// The picture at width x height.  Each pixel takes the colour most of its
// share of the original has, among the coloured ones, when at least a third
// of that share has a colour, else kNoColor.  Enlarged, a share is one pixel
// (nearest neighbour); shrunk, thin lines such as a roach's legs survive
// where picking one pixel of each share would drop them.
Surface scalePixelArt(const Surface& s, int width, int height);

// Each pixel as an n x n block (n at least 1): the picture as a screen n
// times as dense shows it.
Surface enlarge(const Surface& s, int n);

// An icon as a picture: its colours where it is opaque, kNoColor elsewhere.
Surface iconPicture(const Icon& icon);

}  // namespace gfx

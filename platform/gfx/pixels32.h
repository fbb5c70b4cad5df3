// Pictures of palette indices as 32-bit pixels, for every desktop that wants
// them: the X11 desktop's images on a 32-bit visual and the Wayland desktop's
// shared-memory buffers.
//
// The layer draws in sixteen colours and gfx::kNoColor ("nothing of ours
// here").  A desktop names the 32-bit value of each colour and of "nothing"
// (black behind a shape on X11, fully transparent on Wayland); this writes an
// area of a surface as those values, each pixel as a scale x scale block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace gfx {

// The values of the sixteen colours and, last, of kNoColor.
using Pixel32Table = std::array<std::uint32_t, 17>;

// The sixteen colours as premultiplied opaque ARGB (0xAARRGGBB) and nothing
// as fully transparent: what wl_shm's ARGB8888 format wants.
const Pixel32Table& ArgbTable();

// Writes `area` of the surface into dst (`stride` pixels a row), its corner
// at dst[0].  `row` is scratch space the caller keeps, so that the call
// allocates nothing once it has grown.  Values past the palette that are not
// kNoColor count as kNoColor.
void WritePixels32(const Surface& s, const Rect& area, int scale, const Pixel32Table& values,
                   std::uint32_t* dst, std::size_t stride, std::vector<std::uint8_t>& row);

}  // namespace gfx

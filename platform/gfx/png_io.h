// Pictures as PNG files: screenshots of the simulated screen, stored reference
// pictures for the tests, and enlarged previews of the drawing primitives.
//
// Surfaces are written as 8-bit palette PNGs carrying the 16 palette colours,
// atomically (temporary file, then rename).  Reading accepts any PNG libpng can
// expand to RGB and maps every pixel back to its palette index, and a fully
// transparent one to gfx::kNoColor; a pixel of any other colour is an error, so
// a stored picture can never silently drift.
#pragma once

#include <optional>
#include <string>

#include "platform/gfx/surface.h"

namespace gfx {

bool writePng(const Surface& s, const std::string& path, std::string* error);

// The same with a 17th palette entry for gfx::kNoColor (pixel_scale.h), which
// is fully transparent: icons for other programs to show.
bool writePngTransparent(const Surface& s, const std::string& path, std::string* error);

// Each pixel as a scale x scale block (scale 1 to 32).
bool writePngScaled(const Surface& s, int scale, const std::string& path, std::string* error);

std::optional<Surface> readPng(const std::string& path, std::string* error);

}  // namespace gfx

// Reading a recording back in the tests: giflib slurps the file, and the
// frames are drawn one over the other as a viewer shows them.
#pragma once

#include <gif_lib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"

namespace gfx {

struct GifCloser {
    void operator()(GifFileType* g) const { DGifCloseFile(g, nullptr); }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

inline GifPtr slurp(const std::string& path) {
    int error = 0;
    GifPtr gif(DGifOpenFileName(path.c_str(), &error));
    if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
    return gif;
}

inline int delayOf(GifFileType* gif, int frame) {
    GraphicsControlBlock gcb;
    return DGifSavedExtensionToGCB(gif, frame, &gcb) == GIF_OK ? gcb.DelayTime : -1;
}

// Draws every frame over the previous ones, as a viewer does with nothing disposed.
inline std::vector<Surface> composite(GifFileType* gif) {
    std::vector<Surface> pictures;
    Surface screen(gif->SWidth, gif->SHeight);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        const GifImageDesc& d = img.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                screen.set(d.Left + x, d.Top + y, img.RasterBits[y * d.Width + x]);
        pictures.push_back(screen);
    }
    return pictures;
}

}  // namespace gfx

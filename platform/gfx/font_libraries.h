// FreeType and fontconfig, opened only while a font is being loaded.
//
// The program keeps the glyphs it rendered, never the face, so once the
// system font is loaded neither library is used again.  Opened at run time
// and closed after, their pages (about a megabyte of code, with expat and
// brotli beside them) do not stay in the program's memory for the rest of
// its life.  Opening nests: the libraries stay open until the last
// FontLibraries goes.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "platform/gfx/shared_library.h"

namespace gfx {

class FontLibraries {
public:
    FontLibraries();
    ~FontLibraries();
    FontLibraries(const FontLibraries&) = delete;
    FontLibraries& operator=(const FontLibraries&) = delete;

    // Whether both libraries and every function below were found; else why not.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    decltype(&FT_Init_FreeType) initFreeType = nullptr;
    decltype(&FT_Done_FreeType) doneFreeType = nullptr;
    decltype(&FT_New_Face) newFace = nullptr;
    decltype(&FT_Done_Face) doneFace = nullptr;
    decltype(&FT_Set_Pixel_Sizes) setPixelSizes = nullptr;
    decltype(&FT_Get_Char_Index) getCharIndex = nullptr;
    decltype(&FT_Load_Glyph) loadGlyph = nullptr;

    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;
    decltype(&FcNameParse) nameParse = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;

private:
    std::unique_ptr<SharedLibrary> freetype_, fontconfig_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace gfx

#include "platform/gfx/font_libraries.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gfx {

namespace {

int openCount = 0;  // FontLibraries alive: fontconfig is finished when the last goes

// fontconfig's parser grows the stack well past what the program ever uses
// (a hundred kilobytes, against a few for the rest): once it has returned,
// those pages below this frame hold nothing, and are given back.  A margin
// is kept for the calls to come, so that they need not fault pages in again.
void ReleaseStackBelowHere() {
#if defined(__GLIBC__)
    constexpr std::uintptr_t kMargin = 16 * 1024;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    volatile char here = 0;
    const auto from = reinterpret_cast<std::uintptr_t>(low);
    const auto to = (reinterpret_cast<std::uintptr_t>(&here) - kMargin) & ~(page - 1);
    // The main thread's stack is reported at its full limit, most of it not
    // yet mapped: madvise skips the gap (and says so, which is no failure).
    if (known && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
}

}  // namespace

FontLibraries::FontLibraries()
    : freetype_(std::make_unique<SharedLibrary>("libfreetype.so.6")),
      fontconfig_(std::make_unique<SharedLibrary>("libfontconfig.so.1")) {
    ++openCount;
    SharedLibrary& ft = *freetype_;
    ft.find("FT_Init_FreeType", initFreeType);
    ft.find("FT_Done_FreeType", doneFreeType);
    ft.find("FT_New_Face", newFace);
    ft.find("FT_Done_Face", doneFace);
    ft.find("FT_Set_Pixel_Sizes", setPixelSizes);
    ft.find("FT_Get_Char_Index", getCharIndex);
    ft.find("FT_Load_Glyph", loadGlyph);
    SharedLibrary& fc = *fontconfig_;
    fc.find("FcInitLoadConfigAndFonts", initLoadConfigAndFonts);
    fc.find("FcConfigDestroy", configDestroy);
    fc.find("FcNameParse", nameParse);
    fc.find("FcPatternDestroy", patternDestroy);
    fc.find("FcConfigSubstitute", configSubstitute);
    fc.find("FcDefaultSubstitute", defaultSubstitute);
    fc.find("FcFontMatch", fontMatch);
    fc.find("FcPatternGetString", patternGetString);
    ok_ = ft.ok() && fc.ok();
    if (!ok_) error_ = !ft.ok() ? ft.error() : fc.error();
}

FontLibraries::~FontLibraries() {
    if (--openCount == 0) {
        // fontconfig's own tables (object names, caches) go with it, or
        // they would be lost, not freed.
        decltype(&FcFini) fini = nullptr;
        fontconfig_->find("FcFini", fini);
        if (fini) fini();
    }
    fontconfig_.reset();
    freetype_.reset();
#if defined(__GLIBC__)
    // Loading a font fills the heap with fontconfig's tables, all freed by
    // now: give those pages back rather than keep them for a program that
    // needs little more.
    malloc_trim(0);
#endif
    if (openCount == 0) ReleaseStackBelowHere();
}

}  // namespace gfx

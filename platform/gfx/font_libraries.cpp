#include "platform/gfx/font_libraries.h"

#include <dlfcn.h>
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

template <typename F>
bool find(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function && error.empty()) error = std::string("no ") + name;
    return function != nullptr;
}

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

FontLibraries::FontLibraries() {
    ++openCount;
    freetype_ = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    fontconfig_ = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!freetype_ || !fontconfig_) {
        const char* why = dlerror();
        error_ = why ? why : "FreeType or fontconfig cannot be opened";
        return;
    }
    bool found = find(freetype_, "FT_Init_FreeType", initFreeType, error_) &
                 find(freetype_, "FT_Done_FreeType", doneFreeType, error_) &
                 find(freetype_, "FT_New_Face", newFace, error_) &
                 find(freetype_, "FT_Done_Face", doneFace, error_) &
                 find(freetype_, "FT_Set_Pixel_Sizes", setPixelSizes, error_) &
                 find(freetype_, "FT_Get_Char_Index", getCharIndex, error_) &
                 find(freetype_, "FT_Load_Glyph", loadGlyph, error_) &
                 find(fontconfig_, "FcInitLoadConfigAndFonts", initLoadConfigAndFonts, error_) &
                 find(fontconfig_, "FcConfigDestroy", configDestroy, error_) &
                 find(fontconfig_, "FcNameParse", nameParse, error_) &
                 find(fontconfig_, "FcPatternDestroy", patternDestroy, error_) &
                 find(fontconfig_, "FcConfigSubstitute", configSubstitute, error_) &
                 find(fontconfig_, "FcDefaultSubstitute", defaultSubstitute, error_) &
                 find(fontconfig_, "FcFontMatch", fontMatch, error_) &
                 find(fontconfig_, "FcPatternGetString", patternGetString, error_);
    ok_ = found;
}

FontLibraries::~FontLibraries() {
    if (--openCount == 0 && fontconfig_) {
        // fontconfig's own tables (object names, caches) go with it, or
        // they would be lost, not freed.
        if (auto fini = reinterpret_cast<decltype(&FcFini)>(dlsym(fontconfig_, "FcFini"))) fini();
    }
    if (fontconfig_) dlclose(fontconfig_);
    if (freetype_) dlclose(freetype_);
#if defined(__GLIBC__)
    // Loading a font fills the heap with fontconfig's tables, all freed by
    // now: give those pages back rather than keep them for a program that
    // needs little more.
    malloc_trim(0);
#endif
    if (openCount == 0) ReleaseStackBelowHere();
}

}  // namespace gfx

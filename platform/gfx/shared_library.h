// A shared library opened at run time rather than linked: for libraries that
// only some runs use (fonts while they load, PNG and GIF files for
// screenshots and recordings), so that their pages are not in every run's
// memory.  The library stays open for the object's life.
#pragma once

#include <string>

namespace gfx {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets function to the library's function of that name (its declared type
    // from the library's header); a missing one leaves it null and ok() false.
    template <typename F>
    void find(const char* name, F& function) {
        function = reinterpret_cast<F>(symbol(name));
    }

    // Whether the library opened and every function asked for was found; else why not.
    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace gfx

// A table of a C library's functions, each a member named as in the
// library's header and of its type:
//   #define LIBFOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   struct LibFoo {
//       gfx::SharedLibrary library{"libfoo.so.1"};
//       LIBFOO_FUNCTIONS(SKITTRAX_LIBRARY_DECLARE)
//       LibFoo() { LIBFOO_FUNCTIONS(SKITTRAX_LIBRARY_FIND) }
//   };
#define SKITTRAX_LIBRARY_DECLARE(f) decltype(&::f) f = nullptr;
#define SKITTRAX_LIBRARY_FIND(f) library.find(#f, f);

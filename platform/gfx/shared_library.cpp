/*
 * Opens a library on construction and closes it on destruction. The first failure, in opening or
 * in looking up a name, stays in error_, which ok() tests; later ones do not replace it.
 */
#include "platform/gfx/shared_library.h"

#include <dlfcn.h>

namespace gfx {

SharedLibrary::SharedLibrary(const char* soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot open ") + soname;
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    if (!found && error_.empty()) error_ = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace gfx

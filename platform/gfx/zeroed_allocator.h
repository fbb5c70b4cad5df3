#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace gfx {

// Memory for pixels that starts out as zeros and is not written to make it
// so: a large block comes straight from the kernel (whole pages, not
// resident until written), a small one from calloc.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    static constexpr std::size_t kPageBlock = 64 * 1024;  // from here on, whole pages
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t n);
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;  // already zero: no value-initializing pass
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
};

}  // namespace gfx

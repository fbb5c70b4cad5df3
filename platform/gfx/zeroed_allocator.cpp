/*
 * Zeroed memory comes from mmap at kPageBlock bytes and above, from calloc below that; deallocate
 * repeats the size test, so it must get the same n as allocate.
 */
#include "platform/gfx/zeroed_allocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace gfx {

template <class T>
T* ZeroedAllocator<T>::allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    void* p = nullptr;
    if (bytes >= kPageBlock) {
        p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) p = nullptr;
    } else {
        // A request for 0 bytes asks for 1, because calloc may return null for size 0 and that
        // would throw below.
        p = std::calloc(std::max<std::size_t>(bytes, 1), 1);
    }
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

template <class T>
void ZeroedAllocator<T>::deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kPageBlock)
        munmap(p, bytes);
    else
        std::free(p);
}

template struct ZeroedAllocator<std::uint8_t>;

}  // namespace gfx

// The program's local heap: small blocks reached through handles, with a
// size limit so that running out of memory can be tried on purpose.
#include "platform/core/internal.h"

using namespace platform;

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    Context& c = ctx();
    if (c.heapUsed + bytes > c.faults.heapLimit) return 0;
    HLOCAL h = c.newHandle(c.nextLocal, 0x10);
    if (!h) return 0;
    LocalBlock block;
    block.bytes.assign(bytes, 0);  // zero-filled whether LMEM_ZEROINIT was asked or not
    (void)flags;
    c.heapUsed += bytes;
    c.localHeap.emplace(h, std::move(block));
    return h;
}

void* LocalLock(HLOCAL mem) {
    auto& heap = ctx().localHeap;
    auto it = heap.find(mem);
    if (it == heap.end()) return nullptr;
    ++it->second.locks;
    // A zero-byte block still needs an address that is not null.
    if (it->second.bytes.empty()) it->second.bytes.reserve(1);
    return it->second.bytes.data();
}

BOOL LocalUnlock(HLOCAL mem) {
    auto& heap = ctx().localHeap;
    auto it = heap.find(mem);
    if (it == heap.end() || it->second.locks == 0) return FALSE;
    --it->second.locks;
    return it->second.locks != 0;
}

HLOCAL LocalFree(HLOCAL mem) {
    Context& c = ctx();
    auto it = c.localHeap.find(mem);
    if (it == c.localHeap.end()) return mem;
    c.heapUsed -= it->second.bytes.size();
    c.localHeap.erase(it);
    return 0;
}

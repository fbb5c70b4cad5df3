// The string helpers of the old kernel.
#include <cctype>
#include <cstring>

#include "platform/win16.h"

int lstrcmpi(LPCSTR a, LPCSTR b) {
    // Two nulls are equal, and a null sorts before any string, even an empty one.
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        // The cast keeps characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

int lstrlen(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
    if (dest && src) std::strcat(dest, src);
    return dest;
}

// Procedure cookies: the 32-bit FARPROC values that stand for procedures.
//
// Win16 programs pass procedure addresses around as 32-bit values: the
// result of MakeProcInstance, a window's GWL_WNDPROC.  Here such a value is a
// cookie into the context's procedure table, so a program can store it in a
// LONG, compare it, hand it back, and free it, as it always could.
#include <cstdio>

#include "platform/core/internal.h"

namespace platform {

FARPROC RegisterProcedure(Procedure p) {
    Context& c = ctx();
    FARPROC cookie = c.nextProcCookie++;
    c.procedures[cookie] = p;
    return cookie;
}

WNDPROC ProcedureOf(FARPROC cookie) {
    auto& procs = ctx().procedures;
    auto it = procs.find(cookie);
    if (it == procs.end()) return nullptr;
    if (auto* p = std::get_if<WNDPROC>(&it->second)) return *p;
    return nullptr;
}

}  // namespace platform

using namespace platform;

FARPROC MakeProcInstance(WNDPROC proc, HINSTANCE) {
    if (ctx().faults.refuseProcInstance) return 0;
    return RegisterProcedure(proc);
}

FARPROC MakeProcInstance(DLGPROC proc, HINSTANCE) {
    if (ctx().faults.refuseProcInstance) return 0;
    return RegisterProcedure(proc);
}

FARPROC MakeProcInstance(WNDENUMPROC proc, HINSTANCE) {
    if (ctx().faults.refuseProcInstance) return 0;
    return RegisterProcedure(proc);
}

void FreeProcInstance(FARPROC proc) {
    ctx().procedures.erase(proc);
}

LRESULT CallWindowProc(FARPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC p = ProcedureOf(proc);
    if (!p) {
        // A freed or unknown procedure: the old system would have crashed.
        std::fprintf(stderr, "skittrax: call through a freed window procedure ignored\n");
        return 0;
    }
    return p(hwnd, message, wParam, lParam);
}

// The simulated desktop shown in an X11 window: not built yet.
#include <cstdio>

#include "platform/x11/x11_main.h"

namespace platform::x11 {

int RunPlayground(const ProgramInfo&, const std::string&, const std::optional<std::string>&) {
    std::fputs("skittrax: the playground is not built yet\n", stderr);
    return 1;
}

}  // namespace platform::x11

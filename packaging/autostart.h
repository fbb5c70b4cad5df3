// `skittrax --autostart on|off`: SkitTrax starts when the user logs in, the
// freedesktop way, through an entry in $XDG_CONFIG_HOME/autostart (by default
// ~/.config/autostart) that runs this very binary.
#pragma once

#include <string>
#include <vector>

namespace packaging {

// Writes (on) or removes (off) the autostart entry and says on standard
// output what it did.  The entry runs this binary with `options`, the
// command-line options to keep at login.  Returns the exit status: 0, or 1
// after an error, which it explains on standard error.
int SetAutostart(bool on, const std::vector<std::string>& options = {});

}  // namespace packaging

// `skittrax --autostart on|off`: SkitTrax starts when the user logs in, the
// freedesktop way, through an entry in $XDG_CONFIG_HOME/autostart (by default
// ~/.config/autostart) that runs this very binary.
#pragma once

namespace packaging {

// Writes (on) or removes (off) the autostart entry and says on standard
// output what it did.  Returns the exit status: 0, or 1 after an error,
// which it explains on standard error.
int SetAutostart(bool on);

}  // namespace packaging

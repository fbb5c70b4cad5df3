// Keys from the X server as the layer's keyboard input.
//
// The playground and the real desktop both turn a KeyPress into a virtual
// key and the character it types, as the old system's keyboard driver did,
// and keep the shift state that the dialog manager reads when Tab arrives.
#pragma once

#include "platform/core/input.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// Hands a key press or release to the layer's input.
void TakeKey(XKeyEvent& e, Input& input);

}  // namespace platform::x11

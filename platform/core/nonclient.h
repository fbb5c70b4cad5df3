// Which part of a window's frame lies under a point: what the playground
// needs to drag windows by their captions.
#pragma once

#include "platform/win16.h"

namespace platform {

enum class NonClientPart { None, Client, Border, Caption, SysMenu, MinBox, MaxBox };

NonClientPart NonClientHit(HWND hwnd, int x, int y);

}  // namespace platform

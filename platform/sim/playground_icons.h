// The icons of the playground's small programs, shown when they are
// minimized: a notepad, a filing cabinet and a clock face, drawn in code in
// the sixteen colours and handed to the current context as icon handles.
#pragma once

#include "platform/win16.h"

namespace platform::sim {

enum class AppIcon { Notepad, FileManager, Clock };

// The icon's handle in the current context, made on first use.
HICON PlaygroundIcon(AppIcon which);

}  // namespace platform::sim

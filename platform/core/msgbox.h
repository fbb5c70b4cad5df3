// What the layer offers besides MessageBox itself: answering the topmost
// open box, as the scenario driver's `box` command does.
#pragma once

namespace platform {

// Answers the topmost open message box with OK (or Cancel, which a box with
// OK alone takes as OK).  False when no box is open.
bool AnswerTopBox(bool ok);

}  // namespace platform

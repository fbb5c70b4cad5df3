// The Windows 3.1 look: push buttons, check boxes, scroll arrows, window frames
// and the message-box icons, drawn pixel by pixel on a Surface.
//
// The 3.1 controls are grey 3D shapes lit from the top left: white highlights
// on the top and left edges, dark grey shadows on the bottom and right, black
// outlines.  Dialog and message-box faces are white, as in the default colour
// scheme of 3.1; window captions are dark blue when active and white when not.
// Every function draws only inside the given clip region.
#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace gfx {

struct ButtonLook {
    bool isDefault = false;  // thicker black outline: Enter presses it
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
};

// A push button filling r; '&' in text marks the mnemonic.
void drawButton(Surface& s, const Rect& r, std::string_view text, const ButtonLook& look,
                const Region& clip);

// A check box: the 13 x 13 box at the left of r, vertically centred, the label
// to its right.  The background is left alone; the caller erases it.
void drawCheckBox(Surface& s, const Rect& r, std::string_view text, bool checked, bool focused,
                  const Region& clip);

// A vertical scroll bar too short for a thumb: an up arrow button in the upper
// half of r and a down arrow button in the lower half.  pressed: -1 none, 0 the
// up arrow, 1 the down arrow.
void drawScrollArrows(Surface& s, const Rect& r, int pressed, const Region& clip);

// The dotted rectangle that marks the focused control, one dot every other pixel
// along the edges of r.
void drawFocusRect(Surface& s, const Rect& r, const Region& clip);

struct FrameLook {
    std::string title;
    bool active = true;
    bool thick = false;        // sizing border
    bool dialogFrame = false;  // modal dialog border (ignored when thick)
    bool border = true;        // a thin black line when neither of the two above
    bool caption = true;
    bool sysMenuBox = true;
    bool minBox = false;
    bool maxBox = false;
};

// Widths of the non-client parts on each side of the client area.
struct FrameMetrics {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Sizes of the 3.1 frame parts, as on a VGA screen.
inline constexpr int kThickFrame = 4;      // black, two rows of border colour, black
inline constexpr int kDialogFrame = 4;     // black, three rows of caption colour
inline constexpr int kCaptionHeight = 19;  // the caption bar and the black line below it
inline constexpr int kCaptionBox = 18;     // the system-menu, minimize and maximize boxes

FrameMetrics frameMetrics(const FrameLook& look);

// Draws the non-client part of a window occupying windowRect and returns its
// client rectangle (the part the frame leaves alone).
Rect drawWindowFrame(Surface& s, const Rect& windowRect, const FrameLook& look, const Region& clip);

// The 32 x 32 message-box icons: a speech balloon with a blue "i", and a red
// octagon reading STOP.
const Icon& informationIcon();
const Icon& stopIcon();

}  // namespace gfx

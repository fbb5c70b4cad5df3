// Numbers in dialog fields: the text rules behind GetDlgItemInt and SetDlgItemInt.
//
// A field translates only when its whole text, blanks aside, is one decimal number that fits
// a 16-bit word: 0..65535 unsigned, -32768..32767 signed.  The result is the 16-bit pattern
// the Win16 call returned, so a signed -5 comes back as 65531.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The field's value, or nothing when the text does not translate.
std::optional<unsigned> ParseDlgInt(std::string_view text, bool isSigned);

// The canonical text for a value: its low 16 bits, read as a signed word when isSigned.
std::string FormatDlgInt(unsigned value, bool isSigned);

}  // namespace platform

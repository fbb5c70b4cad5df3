// Dialog field numbers: strict parsing of a whole field and canonical formatting.
//
// Unlike profile values, a field is all or nothing: "12a" or "1 2" is not a number the user
// meant, so the caller can beep instead of taking part of it.
#include "platform/core/dlgint.h"

#include <cstdint>

namespace platform {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Digits only, stopping early once the magnitude is past anything a word can hold, so a
// field of a thousand digits cannot overflow.
std::optional<std::uint32_t> Magnitude(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 65535) value = 65536;
    }
    return value;
}

}  // namespace

std::optional<unsigned> ParseDlgInt(std::string_view text, bool isSigned) {
    text = TrimBlanks(text);
    const bool negative = isSigned && !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto magnitude = Magnitude(text);
    if (!magnitude) return std::nullopt;
    if (!isSigned) {
        if (*magnitude > 65535) return std::nullopt;
        return *magnitude;
    }
    if (*magnitude > (negative ? 32768u : 32767u)) return std::nullopt;
    return static_cast<std::uint16_t>(negative ? 65536 - *magnitude : *magnitude);
}

std::string FormatDlgInt(unsigned value, bool isSigned) {
    const auto word = static_cast<std::uint16_t>(value);
    if (isSigned) return std::to_string(static_cast<std::int16_t>(word));
    return std::to_string(word);
}

}  // namespace platform

#include "packaging/desktop_entry.h"

#include <string_view>

#include "platform/io/atomic_file.h"

namespace packaging {

namespace {

// Characters that make the Desktop Entry rules want an Exec argument quoted.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the smallest code point that length may
        // carry (anything below is an overlong form); 0xC0, 0xC1 and 0xF5 up never lead.
        std::size_t length = 0;
        char32_t min = 0, code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

// A value of the string type: the backslash is its one escape a value here
// can need, since control characters are refused before.
std::string StringValue(std::string_view s) {
    std::string value;
    for (char c : s) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

std::string ExecArgument(const std::string& arg) {
    const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    std::string out;
    for (char c : arg) {
        if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) out += '\\';
        if (c == '%') out += '%';  // a field code otherwise
        out += c;
    }
    return quote ? '"' + out + '"' : out;
}

}  // namespace

std::string DesktopEntry(const std::string& exec, const std::string& tryExec) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=SkitTrax\n"
           "GenericName=Desktop roaches\n"
           "Comment=Roaches that hide under your windows and scatter when you move one\n" +
           (tryExec.empty() ? std::string() : "TryExec=" + StringValue(tryExec) + "\n") +
           "Exec=" + exec +
           "\n"
           "Icon=skittrax\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Categories=Game;Amusement;\n"
           "Keywords=roach;bug;desktop;toy;\n";
}

std::string UnwritableInEntry(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return "it holds a control character";
    if (!ValidUtf8(text)) return "it is not UTF-8";
    return {};
}

std::optional<std::string> ExecValue(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!UnwritableInEntry(arg).empty()) return std::nullopt;
        if (!line.empty()) line += ' ';
        line += ExecArgument(arg);
    }
    // The value is a string first: each backslash of the quoting is written twice.
    return StringValue(line);
}

bool WriteEntryFile(const std::filesystem::path& path, const std::string& text,
                    std::string* error) {
    return platform::io::ReplaceFileContents(path, text, error);
}

}  // namespace packaging

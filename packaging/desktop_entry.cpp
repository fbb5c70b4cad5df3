#include "packaging/desktop_entry.h"

#include <string_view>

#include "platform/io/atomic_file.h"

namespace packaging {

namespace {

// Characters that make the Desktop Entry rules want an Exec argument quoted.
constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

}  // namespace

std::string DesktopEntry(const std::string& exec) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=SkitTrax\n"
           "GenericName=Desktop roaches\n"
           "Comment=Roaches that hide under your windows and scatter when you move one\n"
           "Exec=" +
           exec +
           "\n"
           "Icon=skittrax\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Categories=Game;Amusement;\n"
           "Keywords=roach;bug;desktop;toy;\n";
}

std::optional<std::string> ExecValue(const std::string& path) {
    bool quote = false;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        if (kReserved.find(static_cast<char>(c)) != std::string_view::npos) quote = true;
    }
    std::string arg;
    for (char c : path) {
        if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) arg += '\\';
        if (c == '%') arg += '%';  // a field code otherwise
        arg += c;
    }
    if (quote) arg = '"' + arg + '"';
    // The value is a string first: each backslash is written twice.
    std::string value;
    for (char c : arg) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

bool WriteEntryFile(const std::filesystem::path& path, const std::string& text,
                    std::string* error) {
    return platform::io::ReplaceFileContents(path, text, error);
}

}  // namespace packaging

// SkitTrax's freedesktop desktop entry: the one text behind the menu entry
// that `cmake --install` and the Debian package put in place and the
// autostart entry that `skittrax --autostart on` writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace packaging {

// The entry, whose Exec line runs `exec` (an Exec value, see ExecValue).
std::string DesktopEntry(const std::string& exec);

// The Exec value that runs the program at `path`: the path as it is when it
// holds no character the Exec rules reserve, else quoted and escaped.
// Nothing for a path with a control character, which no entry can hold.
std::optional<std::string> ExecValue(const std::string& path);

// Writes an entry's text to `path` atomically: readers see the old file or
// the whole new one.  False, with the reason in `error`, when that fails.
bool WriteEntryFile(const std::filesystem::path& path, const std::string& text, std::string* error);

}  // namespace packaging

// SkitTrax's freedesktop desktop entry: the one text behind the menu entry
// that `cmake --install` and the Debian package put in place and the
// autostart entry that `skittrax --autostart on` writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace packaging {

// The entry, whose Exec line runs `exec` (an Exec value, see ExecValue).
// With `tryExec` (a binary's path) it has a TryExec line too, so that a
// desktop skips the entry once that binary is gone instead of failing to
// start it.
std::string DesktopEntry(const std::string& exec, const std::string& tryExec = {});

// Why `text` cannot stand in an entry, or empty: entries are UTF-8 text of
// one line, so a control character or bytes that are not UTF-8 cannot.
std::string UnwritableInEntry(const std::string& text);

// The Exec value that runs the program args[0] with the other arguments:
// each as it is when it holds no character the Exec rules reserve, else
// quoted and escaped.  Nothing when an argument cannot stand in an entry.
std::optional<std::string> ExecValue(const std::vector<std::string>& args);

// Writes an entry's text to `path` atomically: readers see the old file or
// the whole new one.  False, with the reason in `error`, when that fails.
bool WriteEntryFile(const std::filesystem::path& path, const std::string& text, std::string* error);

}  // namespace packaging

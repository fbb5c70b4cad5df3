// Private profile (INI) files: where they live, how they are read and how they are changed.
//
// GetPrivateProfileInt and WritePrivateProfileString sit on these functions.  The program
// names a file without a directory; it lives in the settings folder (the --config-dir
// override, else $XDG_CONFIG_HOME/skittrax, else ~/.config/skittrax).
//
// Reading follows the Win16 rules: section and key names match regardless of ASCII case, the
// first matching section wins, and a value is read as its leading decimal digits into a 16-bit
// result.  Writing edits the one line it must and keeps every other byte of the file; the new
// text replaces the old file atomically (temporary file, fsync, rename), so a crash or a full
// disk leaves either the old file or the new one, never half of one.
//
// A file that cannot be read whole (bigger than kMaxProfileBytes, containing NUL bytes, a
// directory, unreadable) reads as absent, and a write to it is refused rather than replacing
// text that was never seen.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::profile {

// Settings files are a few lines long; anything beyond this is not one of ours.
inline constexpr std::size_t kMaxProfileBytes = 1024 * 1024;

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config; empty when no home
// folder can be found.
std::filesystem::path ConfigHome();

// The folder holding the program's settings files; empty when no home folder can be found.
std::filesystem::path SettingsFolder(const std::optional<std::string>& overrideDir);

// Where the file the program calls `fileName` lives: always directly inside `folder`.
// Empty when the name has no usable last component or `folder` is empty.
std::filesystem::path ResolveProfilePath(const std::string& fileName,
                                         const std::filesystem::path& folder);

// GetPrivateProfileInt: the value as a 16-bit number, or the default cast to 16 bits.
unsigned ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, int defaultValue);

// WritePrivateProfileString: sets key=value in the section, creating the file and its folder
// when missing.  False when nothing was changed on disk.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace platform::profile

// Private profile (INI) files: where they live, how they are read and how they are changed.
//
// GetPrivateProfileInt and WritePrivateProfileString sit on these functions.  The program
// names a file without a directory; it lives in the settings folder (the --config-dir
// override, else $XDG_CONFIG_HOME/skittrax, else ~/.config/skittrax).
//
// Reading follows the Win16 rules: section and key names match regardless of ASCII case, the
// first matching section wins, and a value is read as its leading decimal digits into a 16-bit
// result.  A UTF-8 byte-order mark at the start of the file is skipped.  Writing edits the
// lines it must and keeps every other byte of the file (a byte-order mark, comments, and a
// comment after a value: `Roaches=4 ; at most 10`); the new text replaces the old file
// atomically (temporary file, fsync, rename), so a crash or a full disk leaves either the old
// file or the new one, never half of one.
//
// A change of several keys is one read-modify-write under an advisory lock (flock on the file
// itself, re-read under the lock), so another program that appends to the file under the same
// lock loses nothing, and a change never lands in part.
//
// A file that cannot be read whole (bigger than kMaxProfileBytes, containing NUL bytes, a
// directory, a FIFO, unreadable) reads as absent, and a write to it is refused rather than
// replacing text that was never seen.  So is a write to a file its owner made read-only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The text of a settings file, read with the same limits as the values are; nothing when the
// file is absent or would read as absent.
std::optional<std::string> ReadProfileText(const std::filesystem::path& file);

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;  // key, value

// WritePrivateProfileString for several keys of one section at once: sets each key=value,
// creating the file and its folder when missing.  False when nothing was changed on disk;
// then `why`, when given, says why in words that name the file but not its folder.
bool WriteProfileStrings(const std::filesystem::path& file, std::string_view section,
                         const ProfileEntries& entries, std::string* why = nullptr);
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value, std::string* why = nullptr);

// The same rules on a text in memory (for the fuzz targets and the tests): the trimmed value
// of a key, and the text with one key set.  The entry must pass the write's checks.
std::optional<std::string_view> ProfileValue(std::string_view text, std::string_view section,
                                             std::string_view key);
unsigned ProfileInt(std::string_view text, std::string_view section, std::string_view key,
                    int defaultValue);
std::string EditProfileText(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
// Why an entry cannot be written (it would not read back as itself), or empty.
std::string RefusedEntry(std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform::profile

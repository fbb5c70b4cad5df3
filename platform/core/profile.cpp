// Private profile files: the settings folder, the line parser shared by reading and writing,
// and the locked change of a file.
//
// The parser works on the raw bytes.  Old INI files are in whatever 8-bit code page wrote
// them, so invalid UTF-8 is normal and kept as it is; only a NUL byte marks a file as not
// text.  Each line is classified once (header, key=value entry, anything else) and the same
// classification locates a value for reading and the spot to change for writing, so the two
// can never disagree about which line holds a key.
//
// A write splices the new text into the old bytes at one offset per key, so comments, order,
// other sections, odd spacing and the file's line-end style survive untouched.
#include "platform/core/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/io/atomic_file.h"

namespace platform::profile {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ---- Lines ------------------------------------------------------------------------------

struct Line {
    std::size_t begin = 0;  // offset of the line in the file
    std::string_view text;  // without the line end
    std::string_view eol;   // "\r\n", "\n"; for a last line "\r" or empty
};

// What to add after a line before another can follow it.
std::string Completion(const Line& line, const std::string& eol) {
    if (line.eol.empty()) return eol;
    return line.eol == "\r" ? "\n" : "";
}

// Editors on other systems start a UTF-8 file with a byte-order mark; it is no part of the
// first line (else it would hide the first section), and a write keeps it where it is.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t pos = content.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
    while (pos < content.size()) {
        const auto nl = content.find('\n', pos);
        if (nl == std::string_view::npos) {
            // A file cut after the CR of a CRLF: the CR is still no part of the value.
            const auto rest = content.substr(pos);
            const bool cr = rest.back() == '\r';
            lines.push_back({pos, rest.substr(0, rest.size() - cr), rest.substr(rest.size() - cr)});
            break;
        }
        const bool crlf = nl > pos && content[nl - 1] == '\r';
        const auto textEnd = crlf ? nl - 1 : nl;
        lines.push_back(
            {pos, content.substr(pos, textEnd - pos), content.substr(textEnd, nl + 1 - textEnd)});
        pos = nl + 1;
    }
    return lines;
}

enum class Kind { Header, Entry, Other };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;       // section name or key, trimmed
    std::size_t valueStart = 0;  // entries: offset in the line just past '='
};

Parsed Classify(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return {};
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) return {};
        return {Kind::Header, Trim(t.substr(1, close - 1)), 0};
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return {};
    const std::string_view key = Trim(text.substr(0, eq));
    if (key.empty()) return {};
    return {Kind::Entry, key, eq + 1};
}

// Where a key is, or where it would go.  Only the first section of that name counts: Windows
// stopped at it, and a later duplicate is never looked at by either side.
struct Location {
    std::optional<std::size_t> header;
    std::optional<std::size_t> entry;
    std::size_t lastContent = 0;  // last non-blank line of the section (the header at least)
    std::size_t valueStart = 0;
};

Location Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location loc;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Classify(lines[i].text);
        if (p.kind == Kind::Header) {
            if (loc.header) break;
            if (EqualsNoCase(p.name, section)) loc.header = loc.lastContent = i;
            continue;
        }
        if (!loc.header) continue;
        if (!Trim(lines[i].text).empty()) loc.lastContent = i;
        if (p.kind == Kind::Entry && !loc.entry && EqualsNoCase(p.name, key)) {
            loc.entry = i;
            loc.valueStart = p.valueStart;
        }
    }
    return loc;
}

// ---- Files ------------------------------------------------------------------------------

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The reason for a failed step, in words: "cannot write SKITTRAX.INI: No space left on device".
std::string Failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string NameOf(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.empty() ? p.string() : name;
}

enum class Status { Ok, Missing, Unusable };

struct Loaded {
    Status status = Status::Unusable;
    std::string text;
    std::string why;  // Unusable: what is wrong with the file
};

// Reads the whole file: 0, kTooBig past the size cap, else the errno of the failed read.
constexpr int kTooBig = -1;

int ReadCapped(int fd, std::string& out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kMaxProfileBytes) return kTooBig;
    }
}

// The checks every reader and writer makes on an open file: a regular file, within the size
// cap, text.  O_NONBLOCK on the open keeps a FIFO planted under the file's name from hanging
// the program; the fstat check then turns it away.
Loaded LoadOpen(int fd, const struct stat& st, const std::string& name) {
    Loaded loaded{Status::Unusable, {}, {}};
    int readError = 0;
    if (S_ISDIR(st.st_mode)) {
        loaded.why = name + " is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        loaded.why = name + " is not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxProfileBytes ||
               (readError = ReadCapped(fd, loaded.text)) == kTooBig) {
        loaded.why = name + " is too big to be a settings file";
    } else if (readError != 0) {
        loaded.why = "cannot read " + name + ": " + std::strerror(readError);
    } else if (loaded.text.find('\0') != std::string::npos) {
        loaded.why = name + " is not a text file";
    } else {
        loaded.status = Status::Ok;
        return loaded;
    }
    loaded.text.clear();
    return loaded;
}

int OpenForReading(const fs::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

Loaded Load(const fs::path& file) {
    Fd fd(OpenForReading(file));
    if (fd.get() < 0) {
        if (errno == ENOENT) return {Status::Missing, {}, {}};
        return {Status::Unusable, {}, Failed("cannot read " + NameOf(file))};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return {Status::Unusable, {}, Failed("cannot read " + NameOf(file))};
    return LoadOpen(fd.get(), st, NameOf(file));
}

// Each folder that has to be made gets 0700: settings are the user's own business.
bool MakeFolders(const fs::path& dir, std::string* why) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    const fs::path parent = dir.parent_path();
    if (parent != dir && !MakeFolders(parent, why)) return false;
    if (::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(dir, ec))) {
        return true;
    }
    *why = errno == EEXIST ? NameOf(dir) + " is a file, not a folder"
                           : Failed("cannot make the folder " + NameOf(dir));
    return false;
}

// ---- Values and edits -------------------------------------------------------------------

// Leading decimal digits with an optional '-', accumulated modulo 65536 as the 16-bit
// original did; the result is the number's low 16 bits however long it is.
std::optional<std::uint16_t> LeadingInt(std::string_view v) {
    const bool negative = !v.empty() && v.front() == '-';
    if (negative) v.remove_prefix(1);
    if (v.empty() || !IsDigit(v.front())) return std::nullopt;
    std::uint16_t acc = 0;
    for (std::size_t i = 0; i < v.size() && IsDigit(v[i]); ++i) {
        acc = static_cast<std::uint16_t>(acc * 10 + (v[i] - '0'));
    }
    return negative ? static_cast<std::uint16_t>(-acc) : acc;
}

// Where the value of an entry ends: before a comment that follows it after a blank
// (`Roaches=4 ; at most 10`), with the blanks before the comment.  A ';' or '#' inside the
// value itself stays part of it.
std::size_t ValueEnd(std::string_view after) {
    for (std::size_t i = 1; i < after.size(); ++i) {
        if ((after[i] == ';' || after[i] == '#') &&
            kBlanks.find(after[i - 1]) != std::string_view::npos) {
            const auto end = after.find_last_not_of(kBlanks, i - 1);
            return end == std::string_view::npos ? 0 : end + 1;
        }
    }
    return after.size();
}

std::string Edited(std::string_view content, std::string_view section, std::string_view key,
                   std::string_view value) {
    const std::vector<Line> lines = SplitLines(content);
    // New lines end as the first line does.
    const bool firstEnded =
        !lines.empty() && (lines.front().eol == "\n" || lines.front().eol == "\r\n");
    const std::string eol(firstEnded ? std::string(lines.front().eol) : "\n");
    const Location loc = Locate(lines, section, key);
    std::string out(content);
    if (loc.entry) {
        const Line& line = lines[*loc.entry];
        const auto after = line.text.substr(loc.valueStart);
        const auto end = ValueEnd(after);
        // No value before a comment: the new one goes right after the '='.  So does a value
        // that starts as a comment does: after a blank, the next write would take it for one.
        const bool commentLike = !value.empty() && (value.front() == ';' || value.front() == '#');
        const auto lead = commentLike ? 0 : std::min(after.find_first_not_of(kBlanks), end);
        return out.replace(line.begin + loc.valueStart + lead, end - lead, value);
    }
    const std::string entry = std::string(key) + "=" + std::string(value) + eol;
    if (loc.header) {
        const Line& last = lines[loc.lastContent];
        const auto at = last.begin + last.text.size() + last.eol.size();
        return out.insert(at, Completion(last, eol) + entry);
    }
    if (!lines.empty()) {
        out += Completion(lines.back(), eol);
        if (!Trim(lines.back().text).empty()) out += eol;
    }
    return out + "[" + std::string(section) + "]" + eol + entry;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        return pw->pw_dir;
    }
    return {};
}

// ---- One locked change ------------------------------------------------------------------

// The file opened and locked, as it is under the lock.  A file that is missing is created
// empty (and removed again if the change fails), so that there is always a file to lock.
struct Locked {
    std::optional<Fd> fd;
    struct stat st {};
    bool created = false;
    Loaded loaded;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the user may change the file: its write bits (checked by hand, since root passes
// every access check), then the access check.  The rename would replace the file anyway;
// this honours what its owner decided.
bool MayChange(const fs::path& file, const struct stat& st, std::string* why) {
    if ((st.st_mode & 0222) == 0) {
        *why = NameOf(file) + " is read-only";
        return false;
    }
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        *why = Failed("cannot change " + NameOf(file));
        return false;
    }
    return true;
}

bool LockFile(const fs::path& target, Locked& out, std::string* why) {
    const std::string name = NameOf(target);
    // Another writer may replace the file between our open and our lock; then the lock is on
    // a file nobody reads any more, and we start again on the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        out.fd.reset();
        out.created = false;
        int raw = OpenForReading(target);
        if (raw < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            if (!MakeFolders(target.parent_path(), why)) return false;
            raw = ::open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (raw < 0 && errno == EEXIST) continue;
            if (raw < 0) {
                *why = Failed("cannot create " + name);
                return false;
            }
            out.created = true;
        }
        if (raw < 0) {
            *why = Failed("cannot read " + name);
            return false;
        }
        out.fd.emplace(raw);
        if (::fstat(raw, &out.st) != 0) {
            *why = Failed("cannot read " + name);
            return false;
        }
        if (S_ISREG(out.st.st_mode)) {
            while (::flock(raw, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    *why = Failed("cannot lock " + name);
                    return false;
                }
            }
            struct stat now {};
            if (::stat(target.c_str(), &now) != 0 || !SameFile(now, out.st)) continue;
            ::fstat(raw, &out.st);
        }
        out.loaded = LoadOpen(raw, out.st, name);
        if (out.loaded.status == Status::Unusable) {
            *why = out.loaded.why;
            return false;
        }
        return out.created || MayChange(target, out.st, why);
    }
    *why = name + " keeps being replaced by another program";
    return false;
}

bool WriteLocked(const fs::path& target, std::string_view section, const ProfileEntries& entries,
                 std::string* why) {
    Locked locked;
    bool ok = LockFile(target, locked, why);
    if (ok) {
        std::string text = locked.loaded.text;
        for (const auto& [key, value] : entries) text = Edited(text, section, Trim(key), value);
        if (text.size() > kMaxProfileBytes) {
            *why = NameOf(target) + " would grow too big";
            ok = false;
        } else {
            // The file exists by now (made empty under the lock when it was missing), so the
            // replacement takes its mode and owner.
            ok = io::ReplaceFileContents(target, text, why, 0600, NameOf(target));
        }
    }
    if (!ok && locked.created) ::unlink(target.c_str());
    return ok;
}

}  // namespace

fs::path ConfigHome() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".config";
}

fs::path SettingsFolder(const std::optional<std::string>& overrideDir) {
    // An empty --config-dir means "no override" rather than the current directory.
    if (overrideDir && !overrideDir->empty()) return fs::path(*overrideDir);
    const fs::path config = ConfigHome();
    if (config.empty()) return {};
    return config / "skittrax";
}

// The name comes from the program, but it is handed over as a path and "..\\WIN.INI" or
// "/etc/x" would reach outside the settings folder.  Only the last component is kept, with
// both the Unix and the DOS separator, so every profile file stays inside the folder.
fs::path ResolveProfilePath(const std::string& fileName, const fs::path& folder) {
    if (folder.empty() || fileName.find('\0') != std::string::npos) return {};
    std::string_view name = fileName;
    if (const auto cut = name.find_last_of("/\\"); cut != std::string_view::npos) {
        name.remove_prefix(cut + 1);
    }
    if (name.empty() || name == "." || name == "..") return {};
    return folder / std::string(name);
}

std::optional<std::string_view> ProfileValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const Location loc = Locate(lines, Trim(section), Trim(key));
    if (!loc.entry) return std::nullopt;
    return Trim(lines[*loc.entry].text.substr(loc.valueStart));
}

std::string EditProfileText(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    return Edited(text, Trim(section), Trim(key), value);
}

// Names and values that would not read back as the same entry would change the meaning of
// other lines (a line break starts a new entry), so they are refused.
std::string RefusedEntry(std::string_view section, std::string_view key, std::string_view value) {
    constexpr std::string_view kBreaks("\r\n\0", 3);
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || section.find(']') != std::string_view::npos ||
        section.find_first_of(kBreaks) != std::string_view::npos) {
        return "the section name '" + std::string(section) + "' cannot be written";
    }
    if (key.empty() || key.find('=') != std::string_view::npos ||
        key.find_first_of(kBreaks) != std::string_view::npos || key.front() == ';' ||
        key.front() == '#' || key.front() == '[') {
        return "the key name '" + std::string(key) + "' cannot be written";
    }
    if (value.find_first_of(kBreaks) != std::string_view::npos) {
        return "the value of " + std::string(key) + " holds a line break";
    }
    return {};
}

unsigned ProfileInt(std::string_view text, std::string_view section, std::string_view key,
                    int defaultValue) {
    const auto fallback = static_cast<std::uint16_t>(defaultValue);
    const auto value = ProfileValue(text, section, key);
    return value ? LeadingInt(*value).value_or(fallback) : fallback;
}

unsigned ReadProfileInt(const fs::path& file, std::string_view section, std::string_view key,
                        int defaultValue) {
    const std::optional<std::string> text = ReadProfileText(file);
    return text ? ProfileInt(*text, section, key, defaultValue)
                : static_cast<std::uint16_t>(defaultValue);
}

std::optional<std::string> ReadProfileText(const fs::path& file) {
    if (file.empty()) return std::nullopt;
    Loaded loaded = Load(file);
    if (loaded.status != Status::Ok) return std::nullopt;
    return std::move(loaded.text);
}

bool WriteProfileStrings(const fs::path& file, std::string_view section,
                         const ProfileEntries& entries, std::string* why) {
    std::string reason;
    for (const auto& [key, value] : entries) {
        if (reason.empty()) reason = RefusedEntry(section, key, value);
    }
    if (reason.empty() && file.empty()) reason = "there is no settings folder (HOME is not set)";
    // A settings file kept behind a symlink (a dotfiles checkout) is locked and changed where
    // it lives, as the replacement writes through the link.
    const bool ok =
        reason.empty() && WriteLocked(io::FollowLinks(file), Trim(section), entries, &reason);
    if (why) *why = ok ? std::string() : reason;
    return ok;
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value, std::string* why) {
    return WriteProfileStrings(file, section, {{std::string(key), std::string(value)}}, why);
}

}  // namespace platform::profile

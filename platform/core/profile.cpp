// Private profile files: the settings folder, the line parser shared by reading and writing,
// and the atomic replacement of a file.
//
// The parser works on the raw bytes.  Old INI files are in whatever 8-bit code page wrote
// them, so invalid UTF-8 is normal and kept as it is; only a NUL byte marks a file as not
// text.  Each line is classified once (header, key=value entry, anything else) and the same
// classification locates a value for reading and the spot to change for writing, so the two
// can never disagree about which line holds a key.
//
// A write splices the new text into the old bytes at one offset, so comments, order, other
// sections, odd spacing and the file's line-end style survive untouched.
#include "platform/core/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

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
    std::string_view eol;   // "\r\n", "\n", or empty for a last line without one
};

std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const auto nl = content.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({pos, content.substr(pos), {}});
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

enum class Status { Ok, Missing, Unusable };

struct Loaded {
    Status status = Status::Unusable;
    std::string text;
    mode_t mode = 0600;
};

bool ReadCapped(int fd, std::string& out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kMaxProfileBytes) return false;
    }
}

// O_NONBLOCK keeps a FIFO planted under the file's name from hanging the program; anything
// but a regular file is then turned away by the fstat check.
Loaded Load(const fs::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return {errno == ENOENT ? Status::Missing : Status::Unusable, {}, 0600};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxProfileBytes) return {};
    Loaded loaded{Status::Ok, {}, static_cast<mode_t>(st.st_mode & 07777)};
    if (!ReadCapped(fd.get(), loaded.text)) return {};
    if (loaded.text.find('\0') != std::string::npos) return {};
    return loaded;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Each folder that has to be made gets 0700: settings are the user's own business.
bool MakeFolders(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    const fs::path parent = dir.parent_path();
    if (parent != dir && !MakeFolders(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(dir, ec));
}

void SyncFolder(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// The temporary file sits beside the target so that rename() replaces it in one step; readers
// see the old file or the new one, never a half-written one.
bool ReplaceFile(const fs::path& target, std::string_view text, mode_t mode) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    const bool written = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), text) &&
                         ::fsync(fd.get()) == 0 && fd.close();
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(dir);
    return true;
}

// A settings file kept elsewhere behind a symlink (a dotfiles checkout) stays there: the
// rename goes to the link's target instead of replacing the link with a plain file.
fs::path FollowLink(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    fs::path real = fs::canonical(file, ec);
    return ec ? file : real;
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

// Names and values that would not read back as the same entry would change the meaning of
// other lines (a line break starts a new entry), so they are refused.
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    constexpr std::string_view kBreaks("\r\n\0", 3);
    for (std::string_view s : {section, key, value}) {
        if (s.find_first_of(kBreaks) != std::string_view::npos) return false;
    }
    if (section.empty() || section.find(']') != std::string_view::npos) return false;
    if (key.empty() || key.find('=') != std::string_view::npos) return false;
    return key.front() != ';' && key.front() != '#' && key.front() != '[';
}

std::string Edited(std::string_view content, std::string_view section, std::string_view key,
                   std::string_view value) {
    const std::vector<Line> lines = SplitLines(content);
    const std::string eol(lines.empty() || lines.front().eol.empty() ? "\n" : lines.front().eol);
    const Location loc = Locate(lines, section, key);
    std::string out(content);
    if (loc.entry) {
        const Line& line = lines[*loc.entry];
        const auto after = line.text.substr(loc.valueStart);
        const auto lead = std::min(after.find_first_not_of(kBlanks), after.size());
        const auto begin = line.begin + loc.valueStart + lead;
        return out.replace(begin, line.text.size() - loc.valueStart - lead, value);
    }
    const std::string entry = std::string(key) + "=" + std::string(value) + eol;
    if (loc.header) {
        const Line& last = lines[loc.lastContent];
        const auto at = last.begin + last.text.size() + last.eol.size();
        return out.insert(at, last.eol.empty() ? eol + entry : entry);
    }
    if (!lines.empty()) {
        if (lines.back().eol.empty()) out += eol;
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

unsigned ReadProfileInt(const fs::path& file, std::string_view section, std::string_view key,
                        int defaultValue) {
    const auto fallback = static_cast<std::uint16_t>(defaultValue);
    if (file.empty()) return fallback;
    const Loaded loaded = Load(file);
    if (loaded.status != Status::Ok) return fallback;
    const std::vector<Line> lines = SplitLines(loaded.text);
    const Location loc = Locate(lines, Trim(section), Trim(key));
    if (!loc.entry) return fallback;
    const auto value = LeadingInt(Trim(lines[*loc.entry].text.substr(loc.valueStart)));
    return value.value_or(fallback);
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (file.empty() || !Writable(section, key, value)) return false;
    const fs::path target = FollowLink(file);
    const Loaded old = Load(target);
    if (old.status == Status::Unusable) return false;
    const std::string text = Edited(old.text, section, key, value);
    if (text.size() > kMaxProfileBytes) return false;
    if (old.status == Status::Missing && !MakeFolders(target.parent_path())) return false;
    return ReplaceFile(target, text, old.status == Status::Ok ? old.mode : 0600);
}

}  // namespace platform::profile

// Fuzz target for the settings file code: reading and editing a text, checked against a
// small model of the rules.
//
// Input: three lines (section, key, value), then the file's text.  Checked on every input:
//   - the value read is the one the model finds (first section of the name, first entry of
//     the key, names compared regardless of ASCII case, a byte-order mark skipped);
//   - a write the engine accepts reads back as the number written, keeps the value of every
//     other entry the model sees, keeps a byte-order mark, and writing it again changes
//     nothing (unless the value holds a comment of its own or blanks around it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/profile.h"

namespace {

using namespace platform::profile;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    if (text.substr(0, 3) == kBom) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

struct Entry {
    std::string section, key;
};

// The model: the raw text after '=' of the entry, or nothing; `seen` collects every entry of
// every first section.
std::optional<std::string_view> Model(std::string_view text, std::string_view section,
                                      std::string_view key, std::vector<Entry>* seen = nullptr) {
    section = Trim(section);
    key = Trim(key);
    std::optional<std::string_view> found;
    std::vector<std::string> sectionsDone;
    std::string current;
    bool inTarget = false, targetDone = false, skipping = true;
    for (std::string_view line : Lines(text)) {
        std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';' || t.front() == '#') continue;
        if (t.front() == '[') {
            auto close = t.find(']');
            if (close == std::string_view::npos) continue;
            if (inTarget) targetDone = true;
            current = std::string(Trim(t.substr(1, close - 1)));
            skipping = false;
            for (const auto& s : sectionsDone) skipping = skipping || SameName(s, current);
            sectionsDone.push_back(current);
            inTarget = !targetDone && !skipping && SameName(current, section);
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos || skipping) continue;
        std::string_view k = Trim(line.substr(0, eq));
        if (k.empty()) continue;
        if (seen) seen->push_back({current, std::string(k)});
        if (inTarget && !found && SameName(k, key)) found = line.substr(eq + 1);
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (auto& part : parts) {
        auto nl = in.find('\n');
        if (nl == std::string_view::npos) return 0;
        part = in.substr(0, nl);
        in.remove_prefix(nl + 1);
    }
    const auto [section, key, value] = parts;
    const std::string_view text = in;

    const auto model = Model(text, section, key);
    const auto got = ProfileValue(text, section, key);
    Check(got.has_value() == model.has_value());
    if (got) Check(*got == Trim(*model));

    if (!RefusedEntry(section, key, value).empty()) return 0;
    std::vector<Entry> others;
    Model(text, "", "", &others);
    const std::string edited = EditProfileText(text, section, key, value);
    const unsigned expected = ProfileInt("[s]\nk=" + std::string(value), "s", "k", 54321);
    Check(ProfileInt(edited, section, key, 54321) == expected);
    for (const Entry& e : others) {
        if (SameName(e.section, Trim(section)) && SameName(e.key, Trim(key))) continue;
        Check(ProfileValue(edited, e.section, e.key) == ProfileValue(text, e.section, e.key));
    }
    Check((text.substr(0, 3) == kBom) == (std::string_view(edited).substr(0, 3) == kBom));
    // A value that itself holds a comment (" ; x") leaves that part to the next write as a
    // comment to keep, and blanks around it join those the line keeps around the value (they
    // read the same, trimmed); only other values must write to the same text again.
    bool holdsComment = value.empty() || Trim(value).size() != value.size();
    for (std::size_t i = 1; i < value.size(); ++i)
        holdsComment |=
            (value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t');
    if (!holdsComment) Check(EditProfileText(edited, section, key, value) == edited);
    return 0;
}

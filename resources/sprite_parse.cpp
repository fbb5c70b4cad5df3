// Parser for the sprite text form, and the cache of built-in sprites.
//
// A picture is a "size W H" line, optional "color C N" lines that change what
// a character draws, then exactly H rows of W characters.  Each character
// picks a palette entry or transparency from a fixed table that every file
// shares, so most files need no colour lines at all.  Comment and blank lines
// may come before the rows and blank lines after them, nowhere else: a gap in
// the grid is always a mistake.  Lines may end in CR LF.
#include "resources/sprite_parse.h"

#include <array>
#include <charconv>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/sprite_texts.h"

namespace resources {
namespace {

constexpr int kUnused = -2;
constexpr int kTransparent = -1;
constexpr int kMaxSide = 256;

// Character to palette index, kTransparent, or kUnused.
using Palette = std::array<int, 128>;

Palette SharedPalette() {
    Palette p;
    p.fill(kUnused);
    p['.'] = kTransparent;
    const char* letters = "krgybmcsdRGYBMCW";  // in palette order, 0 to 15
    for (int i = 0; i < 16; ++i) p[static_cast<unsigned char>(letters[i])] = i;
    return p;
}

// Splits a text into numbered lines, dropping the CR of a CR LF ending.  A
// final newline ends the last line; it does not start an empty one.
class LineReader {
public:
    explicit LineReader(std::string_view text) {
        while (!text.empty()) {
            size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }

    // At the end, number() becomes the line after the last one, where the
    // missing text would have been.
    bool Next(std::string_view& line) {
        if (next_ == lines_.size()) {
            number_ = static_cast<int>(lines_.size()) + 1;
            return false;
        }
        line = lines_[next_++];
        number_ = static_cast<int>(next_);
        return true;
    }
    int number() const { return number_; }

private:
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    int number_ = 0;
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToInt(std::string_view word, int& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool IsFiller(std::string_view line) {
    return Words(line).empty() || line.front() == '#';
}

// Rows never hold spaces, so a line whose first word is "color" cannot be one.
bool IsColorLine(std::string_view line) {
    auto words = Words(line);
    return !words.empty() && words[0] == "color";
}

std::string Describe(char c) {
    if (c >= 0x21 && c < 0x7F) return std::string("'") + c + "'";
    return "byte " + std::to_string(static_cast<unsigned char>(c));
}

class Parser {
public:
    Parser(const char* text, std::string* error) : lines_(text ? text : ""), error_(error) {}

    std::optional<gfx::Icon> Run() {
        std::string_view line;
        if (!NextContentLine(line)) {
            Fail("expected 'size WIDTH HEIGHT'");
            return std::nullopt;
        }
        if (!ReadSize(line)) return std::nullopt;
        while (NextContentLine(line) && IsColorLine(line))
            if (!ReadColor(line)) return std::nullopt;
        return ReadRows(line);
    }

private:
    bool Fail(const std::string& what) {
        if (error_) *error_ = "line " + std::to_string(lines_.number()) + ": " + what;
        return false;
    }

    // Skips comments and blank lines; false at the end of the text.
    bool NextContentLine(std::string_view& line) {
        while (lines_.Next(line))
            if (!IsFiller(line)) return true;
        atEnd_ = true;
        return false;
    }

    bool ReadSize(std::string_view line) {
        auto w = Words(line);
        if (w.size() != 3 || w[0] != "size" || !ToInt(w[1], icon_.width) ||
            !ToInt(w[2], icon_.height))
            return Fail("expected 'size WIDTH HEIGHT'");
        if (icon_.width < 1 || icon_.width > kMaxSide || icon_.height < 1 ||
            icon_.height > kMaxSide)
            return Fail("width and height must be 1 to " + std::to_string(kMaxSide));
        return true;
    }

    bool ReadColor(std::string_view line) {
        auto w = Words(line);
        int index = 0;
        if (w.size() != 3 || w[1].size() != 1)
            return Fail("expected 'color CHARACTER INDEX' or 'color CHARACTER transparent'");
        char c = w[1][0];
        if (c < 0x21 || c >= 0x7F || c == '#')
            return Fail("color " + Describe(c) + " cannot stand for a pixel");
        if (w[2] == "transparent")
            index = kTransparent;
        else if (!ToInt(w[2], index) || index < 0 || index > 15)
            return Fail("palette index must be 0 to 15 or 'transparent'");
        palette_[static_cast<unsigned char>(c)] = index;
        return true;
    }

    std::optional<gfx::Icon> ReadRows(std::string_view line) {
        if (atEnd_) {
            Fail("the picture has no rows");
            return std::nullopt;
        }
        size_t count = static_cast<size_t>(icon_.width) * icon_.height;
        icon_.pixels.reserve(count);
        icon_.opaque.reserve(count);
        for (int row = 0; row < icon_.height; ++row) {
            if (row > 0 && !lines_.Next(line)) {
                Fail("the text ends after " + std::to_string(row) + " of " +
                     std::to_string(icon_.height) + " rows");
                return std::nullopt;
            }
            if (!ReadRow(line, row)) return std::nullopt;
        }
        while (lines_.Next(line))
            if (!Words(line).empty()) {
                Fail("more than " + std::to_string(icon_.height) + " rows");
                return std::nullopt;
            }
        return std::move(icon_);
    }

    bool ReadRow(std::string_view line, int row) {
        if (static_cast<int>(line.size()) != icon_.width)
            return Fail("row " + std::to_string(row + 1) + " has " + std::to_string(line.size()) +
                        " characters, expected " + std::to_string(icon_.width));
        for (size_t x = 0; x < line.size(); ++x) {
            unsigned char c = static_cast<unsigned char>(line[x]);
            int index = c < palette_.size() ? palette_[c] : kUnused;
            if (index == kUnused)
                return Fail("unknown character " + Describe(line[x]) + " in column " +
                            std::to_string(x + 1));
            icon_.pixels.push_back(index == kTransparent ? 0 : static_cast<std::uint8_t>(index));
            icon_.opaque.push_back(index != kTransparent);
        }
        return true;
    }

    LineReader lines_;
    std::string* error_;
    Palette palette_ = SharedPalette();
    gfx::Icon icon_;
    bool atEnd_ = false;
};

}  // namespace

std::optional<gfx::Icon> ParseSprite(const char* text, std::string* error) {
    return Parser(text, error).Run();
}

const gfx::Icon* FindSprite(const std::string& name) {
    // A picture that does not parse is left out, so it draws nothing; the
    // unit tests make sure every built-in one parses.
    static const std::map<std::string, gfx::Icon> cache = [] {
        std::map<std::string, gfx::Icon> all;
        for (const SpriteText& s : spriteTexts())
            if (auto icon = ParseSprite(s.text, nullptr)) all.emplace(s.name, std::move(*icon));
        return all;
    }();
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : &it->second;
}

}  // namespace resources

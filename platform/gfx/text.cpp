// Drawing and laying out text with a Font: single lines, control labels with
// '&' mnemonics, centred captions and word-wrapped paragraphs.
//
// Glyph widths simply add up (the 3.x system font knows no kerning), which
// keeps measuring, wrapping and drawing in agreement to the pixel.
#include "platform/gfx/text.h"

#include <algorithm>

namespace gfx {

namespace {

void drawGlyph(Surface& s, const Glyph& g, int penX, int top, Color c, const Region& clip) {
    if (g.ink.empty()) return;
    const int gx = penX + g.left, gy = top + g.top;
    const Rect box = Rect{gx, gy, gx + g.width, gy + g.height}.intersect(s.bounds());
    for (const Rect& cr : clip.rects()) {
        const Rect a = box.intersect(cr);
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                if (g.ink[static_cast<size_t>(y - gy) * g.width + (x - gx)]) s.set(x, y, c);
    }
}

// The shown text of a label and the indices of every character marked by '&'.
std::string parseMnemonics(std::string_view text, std::vector<size_t>* marks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) break;  // a lone '&' at the end shows nothing
        if (text[i] != '&' && marks) marks->push_back(out.size());
        out += text[i];
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Greedy word wrap of one paragraph (no '\n' in it).
void wrapParagraph(const Font& font, std::string_view p, int maxWidth,
                   std::vector<std::string>& lines) {
    size_t pos = 0;
    while (pos < p.size()) {
        // Take characters while they fit; blanks may hang past the edge.
        size_t end = pos;
        int width = 0;
        while (end < p.size()) {
            const int a = font.glyph(static_cast<unsigned char>(p[end])).advance;
            if (!isBlank(p[end]) && width + a > maxWidth && end > pos) break;
            width += a;
            ++end;
        }
        if (end == p.size()) {
            lines.emplace_back(trimRight(p.substr(pos)));
            return;
        }
        // Break at the last blank that leaves something on this line, else inside the word.
        size_t cut = end;
        for (size_t b = end; b > pos; --b)
            if (isBlank(p[b - 1]) && !trimRight(p.substr(pos, b - 1 - pos)).empty()) {
                cut = b - 1;
                break;
            }
        lines.emplace_back(trimRight(p.substr(pos, cut - pos)));
        pos = cut;
        while (pos < p.size() && isBlank(p[pos])) ++pos;
    }
}

}  // namespace

void drawText(Surface& s, const Font& font, int x, int top, std::string_view text, Color c,
              const Region& clip) {
    for (char ch : text) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(ch));
        drawGlyph(s, g, x, top, c, clip);
        x += g.advance;
    }
}

std::string stripMnemonic(std::string_view text, int* mnemonicIndex) {
    std::vector<size_t> marks;
    std::string shown = parseMnemonics(text, &marks);
    if (mnemonicIndex) *mnemonicIndex = marks.empty() ? -1 : static_cast<int>(marks.front());
    return shown;
}

void drawTextMnemonic(Surface& s, const Font& font, int x, int top, std::string_view text, Color c,
                      const Region& clip) {
    std::vector<size_t> marks;
    const std::string shown = parseMnemonics(text, &marks);
    drawText(s, font, x, top, shown, c, clip);
    const int y = top + font.ascent() + 1;
    for (size_t m : marks) {  // under the character's whole cell, as 3.x underlines
        const int start = x + font.textWidth(std::string_view(shown).substr(0, m));
        const int width = font.glyph(static_cast<unsigned char>(shown[m])).advance;
        s.hline(start, start + width, y, c, clip);
    }
}

std::vector<std::string> wrapText(const Font& font, std::string_view text, int maxWidth) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view p = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
        const size_t before = lines.size();
        wrapParagraph(font, p, maxWidth, lines);
        if (lines.size() == before) lines.emplace_back();  // an empty paragraph is a blank line
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

void drawTextCentered(Surface& s, const Font& font, const Rect& box, std::string_view text, Color c,
                      const Region& clip) {
    const int x = box.left + (box.width() - font.textWidth(text)) / 2;
    const int top = box.top + (box.height() - font.lineHeight()) / 2;
    drawText(s, font, x, top, text, c, clip);
}

}  // namespace gfx

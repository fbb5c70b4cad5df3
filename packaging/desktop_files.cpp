// A tool the build runs: writes SkitTrax's menu entry and its icon for the
// hicolor theme, into the folder it is given:
//
//   desktop_files FOLDER PICTURES SIZE...
//   FOLDER/skittrax.desktop
//   FOLDER/icons/hicolor/SIZExSIZE/apps/skittrax.png   for each SIZE
//   FOLDER/icons/hicolor/scalable/apps/skittrax.svg
//
// A size with a picture of its own, PICTURES/skittrax-SIZE.txt (drawn by hand
// in the sprites' text form), gets that picture: the program's 32-pixel icon
// shrunk to 16 or 22 pixels loses its legs, and grown by a fraction it turns
// jagged.  Other sizes are the 32-pixel icon grown by the program's pixel-art
// scaling, crisp at whole multiples.  The scalable icon is the 32-pixel icon
// as one square per pixel, so that it stays pixel art at any size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/desktop_entry.h"
#include "platform/gfx/pixel_scale.h"
#include "platform/gfx/png_io.h"
#include "platform/io/atomic_file.h"
#include "resources/sprite_parse.h"

namespace {

namespace fs = std::filesystem;

bool Fail(const std::string& why) {
    std::fprintf(stderr, "desktop_files: %s\n", why.c_str());
    return false;
}

bool MakeFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return !ec || Fail("cannot create " + dir.string() + ": " + ec.message());
}

bool WriteEntry(const fs::path& folder) {
    std::string error;
    return packaging::WriteEntryFile(folder / "skittrax.desktop",
                                     packaging::DesktopEntry("skittrax"), &error) ||
           Fail(error);
}

// The hand-drawn picture for `size`, or the 32-pixel icon scaled to it.
bool IconAt(const gfx::Surface& icon32, const fs::path& pictures, int size, gfx::Surface* out) {
    const fs::path file = pictures / ("skittrax-" + std::to_string(size) + ".txt");
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        *out = gfx::scalePixelArt(icon32, size, size);
        return true;
    }
    std::ifstream in(file);
    if (!in) return Fail("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<gfx::Icon> drawn = resources::ParseSprite(text.str().c_str(), &error);
    if (!drawn) return Fail(file.string() + ": " + error);
    if (drawn->width != size || drawn->height != size)
        return Fail(file.string() + ": the picture is " + std::to_string(drawn->width) + " x " +
                    std::to_string(drawn->height) + ", not " + std::to_string(size) + " x " +
                    std::to_string(size));
    *out = gfx::iconPicture(*drawn);
    return true;
}

// One rectangle per run of one colour along a row; crispEdges keeps a
// renderer from blurring the seams between them.
std::string Svg(const gfx::Surface& picture) {
    const int w = picture.width(), h = picture.height();
    char line[200];
    std::snprintf(line, sizeof line,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                  w, h, w, h);
    std::string svg = line;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            const std::uint8_t c = picture.at(x, y);
            int end = x + 1;
            while (end < w && picture.at(end, y) == c) ++end;
            if (c < gfx::kNoColor) {
                const gfx::Rgb rgb = gfx::palette()[c];
                std::snprintf(line, sizeof line,
                              "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                              "fill=\"#%02x%02x%02x\"/>\n",
                              x, y, end - x, rgb.r, rgb.g, rgb.b);
                svg += line;
            }
            x = end;
        }
    return svg + "</svg>\n";
}

bool WriteIcons(const fs::path& folder, const fs::path& pictures, const std::vector<int>& sizes) {
    const gfx::Icon* icon = resources::FindSprite("SKITTRAX");
    if (!icon) return Fail("the program has no SKITTRAX sprite");
    const gfx::Surface icon32 = gfx::iconPicture(*icon);
    const fs::path hicolor = folder / "icons" / "hicolor";
    for (int size : sizes) {
        const fs::path dir = hicolor / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        gfx::Surface picture;
        std::string error;
        if (!MakeFolder(dir) || !IconAt(icon32, pictures, size, &picture)) return false;
        if (!gfx::writePngTransparent(picture, (dir / "skittrax.png").string(), &error))
            return Fail(error);
    }
    const fs::path scalable = hicolor / "scalable" / "apps";
    std::string error;
    if (!MakeFolder(scalable)) return false;
    return platform::io::ReplaceFileContents(scalable / "skittrax.svg", Svg(icon32), &error) ||
           Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: desktop_files FOLDER PICTURES SIZE...\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "desktop_files: bad icon size '%s'\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    const fs::path folder = argv[1];
    if (!MakeFolder(folder)) return 1;
    return WriteEntry(folder) && WriteIcons(folder, argv[2], sizes) ? 0 : 1;
}

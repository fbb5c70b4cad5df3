// A tool the build runs: writes SkitTrax's menu entry and its icon for the
// hicolor theme at the usual sizes, drawn from the program's own icon sprite
// by the program's own pixel-art scaling, into the folder it is given:
//
//   desktop_files FOLDER SIZE...
//   FOLDER/skittrax.desktop
//   FOLDER/icons/hicolor/SIZExSIZE/apps/skittrax.png   for each SIZE
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "packaging/desktop_entry.h"
#include "platform/gfx/pixel_scale.h"
#include "platform/gfx/png_io.h"
#include "resources/sprite_parse.h"

namespace {

namespace fs = std::filesystem;

bool Fail(const std::string& why) {
    std::fprintf(stderr, "desktop_files: %s\n", why.c_str());
    return false;
}

bool WriteEntry(const fs::path& folder) {
    std::string error;
    return packaging::WriteEntryFile(folder / "skittrax.desktop",
                                     packaging::DesktopEntry("skittrax"), &error) ||
           Fail(error);
}

bool WriteIcons(const fs::path& folder, const std::vector<int>& sizes) {
    const gfx::Icon* icon = resources::FindSprite("SKITTRAX");
    if (!icon) return Fail("the program has no SKITTRAX sprite");
    const gfx::Surface picture = gfx::iconPicture(*icon);
    for (int size : sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = folder / "icons" / "hicolor" / name / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return Fail("cannot create " + dir.string() + ": " + ec.message());
        std::string error;
        if (!gfx::writePngTransparent(gfx::scalePixelArt(picture, size, size),
                                      (dir / "skittrax.png").string(), &error))
            return Fail(error);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "desktop_files: bad icon size '%s'\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (argc < 3) {
        std::fprintf(stderr, "Usage: desktop_files FOLDER SIZE...\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create " + folder.string() + ": " + ec.message());
        return 1;
    }
    return WriteEntry(folder) && WriteIcons(folder, sizes) ? 0 : 1;
}

// PNG files: palette pictures round-trip exactly, other colour types are read
// when their colours are palette colours, and anything else is refused with a
// clear error instead of a guessed picture.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gfx/pixel_scale.h"
#include "platform/gfx/png_io.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder and builds paths inside it, so files of one test cannot satisfy
// or disturb the checks of another.
class GfxPng : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the cases side by side.
        dir_ = fs::path(::testing::TempDir()) /
               ("gfx_png_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    // Writes an RGB or gray PNG through libpng's simple API, as other programs would.
    void writeForeign(const std::string& path, png_uint_32 format, int w, int h,
                      const std::vector<std::uint8_t>& data) {
        // libpng's simplified API expects a zeroed structure with its version set before the call.
        // The row stride of 0 lets libpng work it out from the width and format.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = format;
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, data.data(), 0, nullptr));
    }

    fs::path dir_;
};

// Shifts the colours by one column per row. All sixteen appear in each row, yet the rows differ,
// so rows that were swapped or repeated would show up in a comparison.
Surface allColours() {
    Surface s(16, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x) s.set(x, y, static_cast<std::uint8_t>((x + y) % 16));
    return s;
}

TEST_F(GfxPng, RoundTripsAllSixteenColoursAsAPalettePng) {
    const Surface s = allColours();
    std::string error;
    ASSERT_TRUE(writePng(s, file("a.png"), &error)) << error;
    std::optional<Surface> back = readPng(file("a.png"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 16);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->pixels(), s.pixels());
    // IHDR: bit depth 8, colour type 3 (palette).
    std::ifstream in(file("a.png"), std::ios::binary);
    // The signature takes 8 bytes, the chunk length and type 8 more, and width and height another
    // 8. That puts the bit depth at byte 24 and the colour type at byte 25.
    std::vector<char> head(26);
    in.read(head.data(), 26);
    EXPECT_EQ(head[24], 8);
    EXPECT_EQ(head[25], 3);
    // Only the picture is left in the directory: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Four different colours show up a swap of axes as well as a wrong size. At factor 3 the picture
// is 6 x 6, and pixel (5, 2) must come from (5 / 3, 2 / 3) = (1, 0).
TEST_F(GfxPng, ScaledCopyEnlargesEveryPixel) {
    Surface s(2, 2);
    s.set(0, 0, Red);
    s.set(1, 0, Green);
    s.set(0, 1, Blue);
    s.set(1, 1, White);
    std::string error;
    ASSERT_TRUE(writePngScaled(s, 3, file("big.png"), &error)) << error;
    std::optional<Surface> big = readPng(file("big.png"), &error);
    ASSERT_TRUE(big) << error;
    ASSERT_EQ(big->width(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(big->at(x, y), s.at(x / 3, y / 3));
    // A factor of 0 would give a picture without pixels and is refused.
    EXPECT_FALSE(writePngScaled(s, 0, file("zero.png"), &error));
}

// Checks transparency twice: through readPng(), which must give kNoColor back, and through libpng
// alone, which shows what the file really holds.
TEST_F(GfxPng, TransparentPixelsRoundTripAsNoColor) {
    Surface s(3, 1);
    s.set(0, 0, Red);
    s.set(1, 0, kNoColor);
    s.set(2, 0, Black);
    std::string error;
    ASSERT_TRUE(writePngTransparent(s, file("icon.png"), &error)) << error;
    std::optional<Surface> back = readPng(file("icon.png"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels(), s.pixels());
    // Other programs see an alpha of 0 there, and 255 elsewhere.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file("icon.png").c_str()));
    // The format must be chosen between the two read calls, and before the buffer is sized:
    // PNG_IMAGE_SIZE depends on it. Three pixels of four bytes take 12, with the alpha values at
    // 3, 7 and 11.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 0);
    EXPECT_EQ(rgba[11], 255);
    // The value 17 is neither one of the sixteen colours nor kNoColor, so the writer must refuse
    // it and not pass it off as transparent.
    s.set(1, 0, 17);
    EXPECT_FALSE(writePngTransparent(s, file("bad.png"), &error));
}

// Neither file has a palette. The reader has to match the actual colour values to the sixteen
// colours, for example 0, 128, 128 to DarkCyan.
TEST_F(GfxPng, ReadsRgbAndGrayFilesOfPaletteColours) {
    // DarkCyan then LightGray as RGB; black and white as gray.
    writeForeign(file("rgb.png"), PNG_FORMAT_RGB, 2, 1, {0, 128, 128, 192, 192, 192});
    writeForeign(file("gray.png"), PNG_FORMAT_GRAY, 2, 1, {0, 255});
    std::string error;
    std::optional<Surface> rgb = readPng(file("rgb.png"), &error);
    ASSERT_TRUE(rgb) << error;
    EXPECT_EQ(rgb->at(0, 0), DarkCyan);
    EXPECT_EQ(rgb->at(1, 0), LightGray);
    std::optional<Surface> gray = readPng(file("gray.png"), &error);
    ASSERT_TRUE(gray) << error;
    EXPECT_EQ(gray->at(0, 0), Black);
    EXPECT_EQ(gray->at(1, 0), White);
}

// The middle pixel is the odd one, between black and white. The error must name its place, (1, 0),
// and its colour, where the bytes 1, 2, 3 read #010203.
TEST_F(GfxPng, RefusesAColourOutsideThePalette) {
    writeForeign(file("odd.png"), PNG_FORMAT_RGB, 3, 1, {0, 0, 0, 1, 2, 3, 255, 255, 255});
    std::string error;
    EXPECT_FALSE(readPng(file("odd.png"), &error));
    EXPECT_NE(error.find("(1, 0)"), std::string::npos) << error;
    EXPECT_NE(error.find("#010203"), std::string::npos) << error;
}

TEST_F(GfxPng, ReportsMissingBrokenAndUnwritableFiles) {
    std::string error;
    EXPECT_FALSE(readPng(file("missing.png"), &error));
    EXPECT_FALSE(error.empty());

    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before it is read.
    std::ofstream(file("text.png")) << "not a picture";
    // Cleared between cases, so that a message left by the previous failure cannot satisfy the
    // next check.
    error.clear();
    EXPECT_FALSE(readPng(file("text.png"), &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

    // A good file cut short.
    ASSERT_TRUE(writePng(allColours(), file("whole.png"), &error));
    // The closing IEND chunk takes 12 bytes, so cutting 20 removes it and bites into the data
    // before it, while the signature and header stay valid.
    fs::resize_file(file("whole.png"), fs::file_size(file("whole.png")) - 20);
    error.clear();
    EXPECT_FALSE(readPng(file("whole.png"), &error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(writePng(allColours(), file("no/such/dir/x.png"), &error));
    EXPECT_FALSE(error.empty());
}

// The empty surface is refused, and the picture already stored under that name must still read
// back unchanged.
TEST_F(GfxPng, FailedWriteKeepsTheOldFile) {
    std::string error;
    ASSERT_TRUE(writePng(allColours(), file("keep.png"), &error));
    EXPECT_FALSE(writePng(Surface(), file("keep.png"), &error)) << "empty picture";
    std::optional<Surface> back = readPng(file("keep.png"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels(), allColours().pixels());
}

}  // namespace
}  // namespace gfx

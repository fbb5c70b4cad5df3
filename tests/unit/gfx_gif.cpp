// GIF recordings: giflib reads them back with the right size, frame count and
// loop block; the frames, drawn one over the other, give back the pictures that
// were recorded; unchanged frames lengthen the delay instead of adding frames.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/gfx/gif_writer.h"
#include "tests/unit/gif_reader.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and one output path in it, so a test may count the folder's
// entries or check that no file appeared.
class GfxGif : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the cases side by side.
        dir_ = fs::path(::testing::TempDir()) /
               ("gfx_gif_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + std::to_string(getpid()));
        // A folder left by an earlier run that had the same process id would upset the entry count
        // and the checks that no file exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "rec.gif").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

TEST_F(GfxGif, RecordsChangedRectanglesAndLoopsForever) {
    Surface a(40, 30, DarkCyan);
    Surface b = a;
    // Rectangles leave out their right and bottom edges, so this paints 4 x 2 pixels. The surface
    // b is a copy, so a keeps its plain background for the comparison at the end.
    b.fill({5, 6, 9, 8}, Red, Region(b.bounds()));
    Surface c = b;
    // Two single pixels far apart, at (30, 20) and (2, 25). The smallest rectangle holding both is
    // {2, 20, 31, 26}, which is what the third image is expected to cover.
    c.fill({30, 20, 31, 21}, Yellow, Region(c.bounds()));
    c.fill({2, 25, 3, 26}, White, Region(c.bounds()));

    GifWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path_, 40, 30, &error)) << error;
    ASSERT_TRUE(w.addFrame(a, 10));
    ASSERT_TRUE(w.addFrame(b, 5));
    ASSERT_TRUE(w.addFrame(b, 7));  // no change: b stays up 12
    ASSERT_TRUE(w.addFrame(c, 20));
    EXPECT_FALSE(fs::exists(path_)) << "the file appears only when complete";
    ASSERT_TRUE(w.close()) << w.error();
    // Four frames went in, but the repeated b added its 7 to the earlier 5 and produced no image
    // of its own.
    EXPECT_EQ(w.framesWritten(), 3);
    // A single directory entry means that no temporary file stays beside the finished recording.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    GifPtr gif = slurp(path_);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
    ASSERT_EQ(gif->ImageCount, 3);
    ASSERT_TRUE(gif->SColorMap);
    EXPECT_EQ(gif->SColorMap->ColorCount, 16);
    EXPECT_EQ(gif->SColorMap->Colors[DarkCyan].Green, 128);

    // The loop block comes before the first frame: NETSCAPE2.0, sub-block 1, count 0.
    const SavedImage& first = gif->SavedImages[0];
    bool loops = false;
    // The loop count sits in the block after the application block, so blocks are examined in
    // pairs and the last one is never taken as the start of a pair.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& e = first.ExtensionBlocks[i];
        const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
        if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
            std::string(reinterpret_cast<char*>(e.Bytes), 11) == "NETSCAPE2.0")
            loops = next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 &&
                    next.Bytes[2] == 0;
    }
    EXPECT_TRUE(loops);

    // GIF stores a position and a size; adding them gives the exclusive right and bottom edges
    // that Rect uses.
    const GifImageDesc& d1 = gif->SavedImages[1].ImageDesc;
    EXPECT_EQ((Rect{d1.Left, d1.Top, d1.Left + d1.Width, d1.Top + d1.Height}), (Rect{5, 6, 9, 8}));
    const GifImageDesc& d2 = gif->SavedImages[2].ImageDesc;
    EXPECT_EQ((Rect{d2.Left, d2.Top, d2.Left + d2.Width, d2.Top + d2.Height}),
              (Rect{2, 20, 31, 26}));
    EXPECT_EQ(delayOf(gif.get(), 0), 10);
    EXPECT_EQ(delayOf(gif.get(), 1), 12);
    EXPECT_EQ(delayOf(gif.get(), 2), 20);

    // The second and third images hold just their changed rectangles, so they must be drawn over
    // what came before to be compared with whole pictures.
    const std::vector<Surface> shown = composite(gif.get());
    EXPECT_EQ(shown[0].pixels(), a.pixels());
    EXPECT_EQ(shown[1].pixels(), b.pixels());
    EXPECT_EQ(shown[2].pixels(), c.pixels());
}

// One refused frame spoils the whole recording: the good first frame does not rescue it, close()
// reports failure and nothing appears at the path.
TEST_F(GfxGif, RefusesFramesOfAnotherSize) {
    GifWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path_, 10, 10, &error)) << error;
    ASSERT_TRUE(w.addFrame(Surface(10, 10), 5));
    EXPECT_FALSE(w.addFrame(Surface(11, 10), 5));
    EXPECT_FALSE(w.error().empty());
    EXPECT_FALSE(w.close()) << "a failed recording is not reported as written";
    EXPECT_FALSE(fs::exists(path_));
}

// There is no close() here. The inner scope ends before the file is read, so the writer's
// destructor has to complete it.
TEST_F(GfxGif, DestructorFinishesTheFile) {
    {
        GifWriter w;
        ASSERT_TRUE(w.open(path_, 8, 8, nullptr));
        ASSERT_TRUE(w.addFrame(Surface(8, 8, Green), 100));
    }
    GifPtr gif = slurp(path_);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->ImageCount, 1);
    // Raster bytes are palette indices, so they compare directly with a Color.
    EXPECT_EQ(gif->SavedImages[0].RasterBits[0], Green);
}

TEST_F(GfxGif, ReportsBadPlaces) {
    GifWriter w;
    std::string error;
    EXPECT_FALSE(w.open((dir_ / "no/such/dir.gif").string(), 8, 8, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(w.open(path_, 0, 8, &error));
    EXPECT_FALSE(w.isOpen());
}

// A GIF delay is a 16-bit field, at most 65535. Three stills of 40000 add up to 120000, so one
// image cannot hold the time. The test checks the sum over the images and leaves their number
// open.
TEST_F(GfxGif, VeryLongStillPictureSplitsTheDelay) {
    GifWriter w;
    ASSERT_TRUE(w.open(path_, 4, 4, nullptr));
    Surface s(4, 4, Blue);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.addFrame(s, 40000));
    ASSERT_TRUE(w.close()) << w.error();
    GifPtr gif = slurp(path_);
    ASSERT_TRUE(gif);
    int total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) total += delayOf(gif.get(), i);
    EXPECT_EQ(total, 120000);
    EXPECT_EQ(composite(gif.get()).back().pixels(), s.pixels());
}

}  // namespace
}  // namespace gfx

// The one way files are replaced (settings, pictures, recordings, desktop entries): the
// mode a new or an old file ends with, links written through, what is refused before any
// work, and that a failure or an abandoned write leaves the old file and nothing else.
#include "platform/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;
using platform::io::AtomicFile;
using platform::io::ReplaceFileContents;

namespace {

class AtomicFileTest : public TempFolderTest {
protected:
    fs::path Put(const std::string& name, const std::string& content, mode_t mode) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << content;
        ::chmod(file.c_str(), mode);
        return file;
    }
};

TEST_F(AtomicFileTest, NewFileTakesTheModeAskedForAndAnOldOneKeepsItsOwn) {
    const mode_t oldMask = ::umask(077);  // the mode asked for holds whatever the umask
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "new.png", "new", &error)) << error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "private", "new", &error, 0600)) << error;
    const fs::path old = Put("old.desktop", "old", 0640);
    ASSERT_TRUE(ReplaceFileContents(old, "replaced", &error)) << error;
    ::umask(oldMask);

    EXPECT_EQ(Mode(dir_ / "new.png"), 0644u);
    EXPECT_EQ(Mode(dir_ / "private"), 0600u);
    EXPECT_EQ(Mode(old), 0640u);
    EXPECT_EQ(Slurp(old), "replaced");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"new.png", "old.desktop", "private"}))
        << "no temporary file left";
}

// A link is written through, to a file that exists or to one it names that does not yet.
TEST_F(AtomicFileTest, WritesThroughSymlinks) {
    fs::create_directory(dir_ / "dotfiles");
    const fs::path real = Put("dotfiles/kept", "old", 0600);
    fs::create_symlink("dotfiles/kept", dir_ / "kept");
    fs::create_symlink("dotfiles/later", dir_ / "later");

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "kept", "new", &error)) << error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "later", "made", &error)) << error;

    EXPECT_TRUE(fs::is_symlink(dir_ / "kept"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "later"));
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_EQ(Mode(real), 0600u);
    EXPECT_EQ(Slurp(dir_ / "dotfiles" / "later"), "made");
    EXPECT_EQ(Names(dir_ / "dotfiles"), (std::vector<std::string>{"kept", "later"}));
}

// Another user's link in a folder such as /tmp is not followed, as the kernel would not:
// the file it points at is left alone.
TEST_F(AtomicFileTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    const fs::path mine = Put("mine", "precious", 0600);
    const fs::path shared = dir_ / "tmp";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    fs::create_symlink(mine, shared / "demo.gif");
    if (::lchown((shared / "demo.gif").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a link to another user";

    std::string error;
    EXPECT_FALSE(ReplaceFileContents(shared / "demo.gif", "GIF89a", &error, 0644, "demo.gif"));
    EXPECT_EQ(error,
              "cannot write demo.gif: a link that is not followed (another user's, in a shared "
              "folder, or a loop)");
    EXPECT_EQ(Slurp(mine), "precious");
    EXPECT_TRUE(fs::is_symlink(shared / "demo.gif"));
    EXPECT_EQ(Names(shared), std::vector<std::string>{"demo.gif"});

    // The same link of the user's own is followed.
    ASSERT_EQ(::lchown((shared / "demo.gif").c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_TRUE(ReplaceFileContents(shared / "demo.gif", "GIF89a", &error)) << error;
    EXPECT_EQ(Slurp(mine), "GIF89a");
}

TEST_F(AtomicFileTest, RefusesWhatIsNotARegularFileBeforeAnyWork) {
    fs::create_directory(dir_ / "folder");
    ::mkfifo((dir_ / "fifo").c_str(), 0600);
    fs::create_symlink("loop", dir_ / "loop");
    const struct {
        fs::path path;
        std::string shown, error;
    } cases[] = {
        {dir_ / "folder", "", "cannot write " + (dir_ / "folder").string() + ": Is a directory"},
        {dir_ / "fifo", "fifo", "cannot write fifo: not a regular file"},
        {dir_ / "loop", "loop",
         "cannot write loop: a link that is not followed (another user's, in a shared folder, or "
         "a loop)"},
        {"", "", "the file name is empty"},
        {dir_ / "missing" / "x", "x", "cannot create a file beside x: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        AtomicFile file;
        std::string error;
        EXPECT_FALSE(file.create(c.path, &error, 0644, c.shown));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(file.stream(), nullptr);
    }
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fifo", "folder", "loop"}));
}

TEST_F(AtomicFileTest, AbandonedOrFailedWriteLeavesTheOldFileAlone) {
    const fs::path file = Put("a.gif", "old", 0644);
    {
        AtomicFile abandoned;
        ASSERT_TRUE(abandoned.create(file, nullptr));
        ASSERT_TRUE(abandoned.write("half", nullptr));
    }  // gone without a commit
    EXPECT_EQ(Slurp(file), "old");

    std::string error;
    bool ok;
    {
        FileSizeLimit fullDisk(16);
        ok = ReplaceFileContents(file, std::string(100, 'x'), &error, 0644, "a.gif");
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "cannot write a.gif: File too large");
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.gif"});
}

}  // namespace

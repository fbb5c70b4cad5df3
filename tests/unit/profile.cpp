// Private profile files: where they live, what reads back from odd files, and that a write
// changes exactly one entry, atomically, and never destroys a file it could not read.
//
// Sections: settings folder and file names; reading; writing edits; writing on disk.
#include "platform/core/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;
using namespace platform::profile;

namespace {

// Put is public because the lambdas in RefusalsSayWhy call it through a plain TempFolder
// reference, which protected access would not allow from the derived test class.
class TempFolder : public TempFolderTest {
public:
    // Binary mode keeps CR, NUL and 8-bit bytes as given. An existing file of that name is
    // overwritten, so loops over cases can reuse one name. The name may contain a subfolder, which
    // must already exist. The stream is a temporary, so the file is closed before the path is
    // returned.
    fs::path Put(const std::string& content, const std::string& name = "SKITTRAX.INI") {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // The value is copied into a string, since the pointer from getenv may no longer be good once
    // setenv has changed the variable.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // A variable that was absent is removed again, not set to an empty string, because code under
    // test may tell the two apart.
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    // No value means the variable was not set; an empty string means it was set to nothing.
    std::optional<std::string> old_;
};

// ---- Settings folder and file names -----------------------------------------------------

TEST(SettingsFolder, OverrideThenXdgThenHome) {
    // Both guards are made before the first setenv, so they hold the values from outside the test.
    EnvGuard xdg("XDG_CONFIG_HOME");
    EnvGuard home("HOME");
    ::setenv("HOME", "/home/ann", 1);

    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(SettingsFolder(std::string("/my/dir")), fs::path("/my/dir")) << "override wins";
    EXPECT_EQ(SettingsFolder(std::nullopt), fs::path("/xdg/skittrax"));
    // An empty override counts as no override: the result is the same as for nullopt, not an empty
    // path.
    EXPECT_EQ(SettingsFolder(std::string()), fs::path("/xdg/skittrax")) << "empty override";

    ::setenv("XDG_CONFIG_HOME", "relative/xdg", 1);
    EXPECT_EQ(SettingsFolder(std::nullopt), fs::path("/home/ann/.config/skittrax"))
        << "a relative XDG_CONFIG_HOME is ignored";
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // Set but empty is treated like unset: both fall back to .config under HOME.
    EXPECT_EQ(SettingsFolder(std::nullopt), fs::path("/home/ann/.config/skittrax"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFolder(std::nullopt), fs::path("/home/ann/.config/skittrax"));
}

TEST(ResolveProfilePath, NeverLeavesTheFolder) {
    const fs::path folder = "/cfg/skittrax";
    // What counts is the part after the last slash or backslash: "..\\..\\WIN.INI" gives WIN.INI
    // inside the folder. When that part is empty or "..", as in "sub/" and "a/..", the result is
    // an empty path.
    const struct {
        const char* name;
        const char* expected;  // empty: no usable file
    } cases[] = {
        {"SKITTRAX.INI", "/cfg/skittrax/SKITTRAX.INI"},
        {"../SKITTRAX.INI", "/cfg/skittrax/SKITTRAX.INI"},
        {"/etc/passwd", "/cfg/skittrax/passwd"},
        {"..\\..\\WIN.INI", "/cfg/skittrax/WIN.INI"},
        {"C:\\WINDOWS\\SKITTRAX.INI", "/cfg/skittrax/SKITTRAX.INI"},
        {"..", ""},
        {"a/..", ""},
        {"sub/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveProfilePath(c.name, folder), fs::path(c.expected)) << c.name;
    }
    // Joining a name to an empty folder would give a path relative to the working directory, so an
    // empty path is expected instead.
    EXPECT_EQ(ResolveProfilePath("SKITTRAX.INI", fs::path()), fs::path()) << "no folder";
}

// ---- Reading ----------------------------------------------------------------------------

TEST_F(TempFolder, ReadsValuesAsWin16Did) {
    // Names match whatever their case, and the search stays in the first matching section. A key
    // found just in a second [SKITTRAX] therefore gives the default 5, not 9.
    const struct {
        const char* content;
        const char* section;
        const char* key;
        int defaultValue;
        // Results are the low 16 bits, unsigned: 70000 gives 70000 - 65536 = 4464, and -1 gives
        // 65535, for file values and defaults alike. 65536 wraps to a real 0 and does not fall
        // back to its default 9.
        unsigned expected;
    } cases[] = {
        {"[SkitTrax]\nRoaches=7\n", "SkitTrax", "Roaches", 0, 7},
        {"[skittrax]\nROACHES=7\n", "SkitTrax", "Roaches", 0, 7},
        {"  [ SkitTrax ]  ; comment\n\t Roaches  =  7  \n", "SkitTrax", "Roaches", 0, 7},
        {"[SkitTrax]\r\nSpeed=250\r\nRoaches=7\r\n", "SkitTrax", "Roaches", 0, 7},
        {"[SkitTrax]\nRoaches=7", "SkitTrax", "Roaches", 0, 7},
        // missing section or key gives the default, cast to 16 bits
        {"[Other]\nRoaches=7\n", "SkitTrax", "Roaches", 30001, 30001},
        {"[SkitTrax]\nSpeed=7\n", "SkitTrax", "Roaches", -1, 65535},
        {"Roaches=7\n[SkitTrax]\n", "SkitTrax", "Roaches", 3, 3},
        // comments and junk lines
        {"[SkitTrax]\n;Roaches=1\n#Roaches=2\nRoaches\n=9\nRoaches=7\n", "SkitTrax", "Roaches", 0,
         7},
        // first section and first key win
        {"[SkitTrax]\nRoaches=7\nRoaches=8\n[SkitTrax]\nRoaches=9\n", "SkitTrax", "Roaches", 0, 7},
        {"[SkitTrax]\nSpeed=1\n[SKITTRAX]\nRoaches=9\n", "SkitTrax", "Roaches", 5, 5},
        // leading digits, signs, wraparound
        {"[S]\nk=4xyz\n", "S", "k", 0, 4},
        {"[S]\nk=007\n", "S", "k", 0, 7},
        {"[S]\nk=-1\n", "S", "k", 0, 65535},
        {"[S]\nk=-32768\n", "S", "k", 0, 32768},
        {"[S]\nk=65536\n", "S", "k", 9, 0},
        {"[S]\nk=70000\n", "S", "k", 0, 4464},
        {"[S]\nk=99999999999\n", "S", "k", 0, 59391},  // 0x174876E7FF
        // unreadable values give the default
        {"[S]\nk=abc\n", "S", "k", 30001, 30001},
        {"[S]\nk=\n", "S", "k", 30001, 30001},
        {"[S]\nk=   \n", "S", "k", 30001, 30001},
        {"[S]\nk=-\n", "S", "k", 30001, 30001},
        {"[S]\nk=+5\n", "S", "k", 30001, 30001},
        {"[S]\nk=- 5\n", "S", "k", 30001, 30001},
        // bytes that are not UTF-8 are just text
        {"[S]\n\xff\xfe=1\nk\xe9=2\nk=3\n", "S", "k", 0, 3},
        // a UTF-8 byte-order mark does not hide the first section; a comment after a value
        {"\xEF\xBB\xBF[SkitTrax]\r\nRoaches=7\r\n", "SkitTrax", "Roaches", 0, 7},
        {"[S]\nk=4 ; at most 10\n", "S", "k", 0, 4},
    };
    for (const auto& c : cases) {
        const fs::path file = Put(c.content);
        EXPECT_EQ(ReadProfileInt(file, c.section, c.key, c.defaultValue), c.expected)
            << "file: " << c.content << "\nkey: " << c.key;
    }
}

TEST_F(TempFolder, OddFilesReadAsAbsent) {
    EXPECT_EQ(ReadProfileInt(dir_ / "missing.ini", "S", "k", 42), 42u);
    // The default passes through the 16-bit cast even when there is no folder to look in: 65536 -
    // 2 = 65534.
    EXPECT_EQ(ReadProfileInt(dir_ / "nofolder" / "x.ini", "S", "k", -2), 65534u);
    EXPECT_EQ(ReadProfileInt(fs::path(), "S", "k", 42), 42u);

    // The length is explicit because a string made from the literal alone would end at the NUL: 8
    // bytes of text and 3 more. A good k=7 stands before the NUL, so getting 42 shows that the
    // file is refused as a whole.
    const std::string binary("[S]\nk=7\n\0\x01\x02", 11);
    EXPECT_EQ(ReadProfileInt(Put(binary), "S", "k", 42), 42u) << "NUL bytes";

    std::string huge = "[S]\nk=7\n";
    // One byte over the cap, with the key at the very start. A reader that merely cut the file at
    // the cap would return 7.
    huge.resize(kMaxProfileBytes + 1, 'x');
    EXPECT_EQ(ReadProfileInt(Put(huge), "S", "k", 42), 42u) << "over the size cap";

    fs::create_directory(dir_ / "folder.ini");
    EXPECT_EQ(ReadProfileInt(dir_ / "folder.ini", "S", "k", 42), 42u) << "a directory";

    // Opening a FIFO for reading normally blocks until a writer comes, and here none does, so the
    // reader must avoid a plain blocking open.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(ReadProfileInt(dir_ / "fifo.ini", "S", "k", 42), 42u) << "a FIFO must not hang";
}

TEST_F(TempFolder, LongLineBeforeTheKeyIsFine) {
    // The content is 1000011 bytes, so kMaxProfileBytes cannot go below that without breaking this
    // test.
    const std::string content = "[S]\n; " + std::string(1000000, 'a') + "\nk=7\n";
    EXPECT_EQ(ReadProfileInt(Put(content), "S", "k", 0), 7u);
}

TEST_F(TempFolder, UnreadableFileReadsAsAbsent) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const fs::path file = Put("[S]\nk=7\n");
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(ReadProfileInt(file, "S", "k", 42), 42u);
}

// ---- Writing: what the text becomes -----------------------------------------------------

TEST_F(TempFolder, WriteEditsOnlyTheEntry) {
    // Each case writes the value 12. A blank after the old value goes with it, as in " roaches =
    // 5 ", unless a comment follows; then the blanks before the comment stay. A ';' starts a
    // comment only after a blank, so "4;5" is replaced whole. A last line ending in a lone CR is
    // completed to CRLF before the new line is added.
    const struct {
        const char* what;
        const char* before;
        const char* key;
        const char* after;
    } cases[] = {
        {"replace, keep spelling and spacing", "; mine\n[skittrax]\n roaches =  5 \nSpeed=9\n",
         "Roaches", "; mine\n[skittrax]\n roaches =  12\nSpeed=9\n"},
        {"replace an empty value", "[SkitTrax]\nRoaches=\n", "Roaches", "[SkitTrax]\nRoaches=12\n"},
        {"replace in the first of two sections", "[SkitTrax]\nRoaches=1\n[SkitTrax]\nRoaches=2\n",
         "Roaches", "[SkitTrax]\nRoaches=12\n[SkitTrax]\nRoaches=2\n"},
        {"append after the last non-blank line of the section",
         "[SkitTrax]\nSpeed=9\n; note\n\n\n[Other]\nRoaches=3\n", "Roaches",
         "[SkitTrax]\nSpeed=9\n; note\nRoaches=12\n\n\n[Other]\nRoaches=3\n"},
        {"append to an empty section at the end", "[SkitTrax]", "Roaches",
         "[SkitTrax]\nRoaches=12\n"},
        {"append a section after a blank line", "[Other]\nx=1\n", "Roaches",
         "[Other]\nx=1\n\n[SkitTrax]\nRoaches=12\n"},
        {"file without a final line end", "[Other]\nx=1", "Roaches",
         "[Other]\nx=1\n\n[SkitTrax]\nRoaches=12\n"},
        {"file already ending in a blank line", "[Other]\nx=1\n\n", "Roaches",
         "[Other]\nx=1\n\n[SkitTrax]\nRoaches=12\n"},
        {"empty file", "", "Roaches", "[SkitTrax]\nRoaches=12\n"},
        {"CRLF file gets CRLF lines", "[SkitTrax]\r\nSpeed=9\r\n\r\n[Other]\r\n", "Roaches",
         "[SkitTrax]\r\nSpeed=9\r\nRoaches=12\r\n\r\n[Other]\r\n"},
        {"8-bit bytes survive", "[\xe9t\xe9]\nk=\xff\n[SkitTrax]\nRoaches=1\n", "Roaches",
         "[\xe9t\xe9]\nk=\xff\n[SkitTrax]\nRoaches=12\n"},
        {"blank key and section names are trimmed", "[SkitTrax]\n", "  Roaches ",
         "[SkitTrax]\nRoaches=12\n"},
        {"a comment after the value stays", "[SkitTrax]\nRoaches=4      ; at most 10\n", "Roaches",
         "[SkitTrax]\nRoaches=12      ; at most 10\n"},
        {"a comment after an empty value stays", "[SkitTrax]\nRoaches= ;none\n", "Roaches",
         "[SkitTrax]\nRoaches=12 ;none\n"},
        {"';' inside a value is the value's", "[SkitTrax]\nRoaches=4;5\n", "Roaches",
         "[SkitTrax]\nRoaches=12\n"},
        {"a byte-order mark stays, the section is found", "\xEF\xBB\xBF[SkitTrax]\nRoaches=1\n",
         "Roaches", "\xEF\xBB\xBF[SkitTrax]\nRoaches=12\n"},
        {"a last line cut after its CR", "[SkitTrax]\r\nSpeed=9\r", "Roaches",
         "[SkitTrax]\r\nSpeed=9\r\nRoaches=12\r\n"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "Roaches",
         "\xEF\xBB\xBF[SkitTrax]\nRoaches=12\n"},
    };
    for (const auto& c : cases) {
        const fs::path file = Put(c.before);
        // The section is passed with a leading blank, so all cases also check that section names
        // are trimmed.
        EXPECT_TRUE(WriteProfileString(file, " SkitTrax", c.key, "12")) << c.what;
        EXPECT_EQ(Slurp(file), c.after) << c.what;
        // Reading back through the other half of the interface shows that writer and reader agree
        // on which entry counts.
        EXPECT_EQ(ReadProfileInt(file, "SkitTrax", "Roaches", 0), 12u) << c.what;
    }
}

// A value that starts with ';' or '#' goes right after the '=': after a blank, the next
// write took it for a comment and kept it beside the new value.
TEST(ProfileText, ValueStartingLikeACommentWritesTheSameTwice) {
    // The blank after '=' is dropped, while the one before the note stays, since it is what makes
    // the note a comment.
    const std::string once = EditProfileText("[S]\nk= old ; note\n", "S", "k", ";v");
    EXPECT_EQ(once, "[S]\nk=;v ; note\n");
    // On the second pass ";v" must be recognised as the old value and replaced by itself, leaving
    // the text unchanged.
    EXPECT_EQ(EditProfileText(once, "S", "k", ";v"), once);
    EXPECT_EQ(EditProfileText("[S]\nk= old\n", "S", "k", "#v"), "[S]\nk=#v\n");
}

TEST_F(TempFolder, RefusesEntriesThatWouldNotReadBack) {
    const std::string before = "[S]\nk=1\n";
    const fs::path file = Put(before);
    // Each entry would change meaning when read again. A line break in the value would start a new
    // line, here even a new section. "a=b" would read as key a, and a key starting with ';' or '['
    // as a comment or a section. "S\n" shows that trimming does not quietly remove a line break.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "1\n[Evil]"}, {"S", "k", "1\r2"}, {"S\n", "k", "1"},
        {"S]x", "k", "1"},       {"", "k", "1"},     {"S", "", "1"},
        {"S", "a=b", "1"},       {"S", ";k", "1"},   {"S", "[k", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value)) << c.key << c.value;
    }
    // One comparison after the loop covers all cases, because the file is not put back between
    // them.
    EXPECT_EQ(Slurp(file), before);
}

// ---- Writing: the file on disk ----------------------------------------------------------

TEST_F(TempFolder, CreatesFolderAndFilePrivately) {
    const fs::path folder = dir_ / "home" / ".config" / "skittrax";
    const fs::path file = ResolveProfilePath("SKITTRAX.INI", folder);
    // This read comes before any write, while no part of the path exists yet.
    EXPECT_EQ(ReadProfileInt(file, "SkitTrax", "Roaches", 0), 0u) << "reading creates nothing";
    EXPECT_FALSE(fs::exists(dir_ / "home"));

    // The first write has to make three levels of folders and the file; the second adds a key to
    // what is then an existing file.
    ASSERT_TRUE(WriteProfileString(file, "SkitTrax", "Roaches", "4"));
    ASSERT_TRUE(WriteProfileString(file, "SkitTrax", "Speed", "100"));
    EXPECT_EQ(Slurp(file), "[SkitTrax]\nRoaches=4\nSpeed=100\n");
    EXPECT_EQ(Mode(file), 0600u);
    // The outermost new folder is checked too: the private mode must apply to all levels made on
    // the way, not just to the last.
    EXPECT_EQ(Mode(dir_ / "home"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Names(), std::vector<std::string>{"home"});
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "SKITTRAX.INI")
        << "no temporary file left beside it";
}

TEST_F(TempFolder, ReplacementKeepsModeAndLeavesNoTemporaryFile) {
    const fs::path file = Put("[SkitTrax]\nRoaches=1\n");
    // 0644 differs from the 0600 given to a new file, so the mode check below can tell a mode
    // carried over from a fresh one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    struct stat before {};
    ::stat(file.c_str(), &before);

    ASSERT_TRUE(WriteProfileString(file, "SkitTrax", "Roaches", "5"));
    struct stat after {};
    ::stat(file.c_str(), &after);
    // Old and new file exist side by side until the rename, so they cannot share an inode number.
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename, not rewritten in place";
    EXPECT_EQ(Mode(file), 0644u);
    EXPECT_EQ(Names(), std::vector<std::string>{"SKITTRAX.INI"});
}

TEST_F(TempFolder, WritesThroughASymlink) {
    // Put does not make folders, so this one must exist first.
    fs::create_directory(dir_ / "dotfiles");
    const fs::path real = Put("[SkitTrax]\nRoaches=1\n", "dotfiles/SKITTRAX.INI");
    const fs::path link = dir_ / "SKITTRAX.INI";
    fs::create_symlink(real, link);

    ASSERT_TRUE(WriteProfileString(link, "SkitTrax", "Roaches", "6"));
    // A rename onto the link's own path would turn the link into a regular file and leave the real
    // one with its old value.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real), "[SkitTrax]\nRoaches=6\n");
}

// A link whose target does not exist yet (a dotfiles checkout not yet filled) is written
// through as a live one is: the target is made, the link stays.
TEST_F(TempFolder, WritesThroughADanglingSymlink) {
    const fs::path link = dir_ / "SKITTRAX.INI";
    // The target is relative, so it counts from the link's folder and not from the working
    // directory. Both of its folders are missing as well and have to be made.
    fs::create_symlink("dotfiles/skittrax/SKITTRAX.INI", link);

    ASSERT_TRUE(WriteProfileString(link, "SkitTrax", "Roaches", "6"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(dir_ / "dotfiles" / "skittrax" / "SKITTRAX.INI"), "[SkitTrax]\nRoaches=6\n");
}

// A file its owner made read-only is left alone, by root too: the rename would replace it
// whatever its mode.
TEST_F(TempFolder, ReadOnlyFileIsHonoured) {
    const std::string before = "[SkitTrax]\nRoaches=1\n";
    const fs::path file = Put(before);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_FALSE(WriteProfileString(file, "SkitTrax", "Roaches", "5"));
    EXPECT_EQ(Slurp(file), before);
    EXPECT_EQ(Mode(file), 0444u);
    EXPECT_EQ(Names(), std::vector<std::string>{"SKITTRAX.INI"});
}

// Every refusal says why, in words that name the file but not its folder (they go into a
// message box), and leaves what was there as it was.
TEST_F(TempFolder, RefusalsSayWhy) {
    const struct {
        const char* what;
        // Sets up the obstacle and returns the path to write to. The fixture comes in as an
        // argument because the lambdas capture nothing.
        std::function<fs::path(TempFolder&)> make;
        const char* why;
    } cases[] = {
        {"read-only",
         [](TempFolder& t) {
             const fs::path f = t.Put("[SkitTrax]\n");
             fs::permissions(f, fs::perms::owner_read);
             return f;
         },
         "SKITTRAX.INI is read-only"},
        {"a folder",
         [](TempFolder& t) {
             fs::create_directory(t.dir_ / "SKITTRAX.INI");
             return t.dir_ / "SKITTRAX.INI";
         },
         "SKITTRAX.INI is a folder"},
        {"a FIFO",
         [](TempFolder& t) {
             ::mkfifo((t.dir_ / "SKITTRAX.INI").c_str(), 0600);
             return t.dir_ / "SKITTRAX.INI";
         },
         "SKITTRAX.INI is not a regular file"},
        {"binary", [](TempFolder& t) { return t.Put(std::string("MZ\0\0", 4)); },
         "SKITTRAX.INI is not a text file"},
        {"folder is a file",
         [](TempFolder& t) {
             // The obstacle is the parent here, so the message must name skittrax and not the
             // profile file.
             t.Put("x", "skittrax");
             return t.dir_ / "skittrax" / "SKITTRAX.INI";
         },
         "skittrax is a file, not a folder"},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // Whatever the last case left, perhaps a folder or FIFO named SKITTRAX.INI, would stop the
        // next one from being set up. The error_code forms keep a failed cleanup from throwing.
        for (const auto& name : Names()) {
            fs::permissions(dir_ / name, fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(dir_ / name, ec);
        }
        const fs::path file = c.make(*this);
        // Taken after the set-up, so the obstacle itself belongs to what must remain.
        const std::vector<std::string> before = Names();
        std::string why;
        EXPECT_FALSE(
            WriteProfileStrings(file, "SkitTrax", {{"Roaches", "5"}, {"Speed", "9"}}, &why))
            << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(Names(), before) << c.what << ": nothing added or removed";
    }
    std::string why;
    // The key is refused for its '=', although x.ini does not exist and could be created.
    EXPECT_FALSE(WriteProfileString(dir_ / "x.ini", "SkitTrax", "a=b", "1", &why));
    EXPECT_EQ(why, "the key name 'a=b' cannot be written");
}

TEST_F(TempFolder, NeverClobbersAFileItCouldNotRead) {
    constexpr char kExe[] = "MZ\0\0[SkitTrax]\nRoaches=1\n";
    // sizeof counts the NULs inside the literal as well as the final one, which is taken off. The
    // text after them is a valid section, so the NULs are the reason for refusing.
    const std::string binary(kExe, sizeof kExe - 1);
    std::string huge = "[SkitTrax]\nRoaches=1\n";
    // The padding forms one long comment line, so the text is well formed and just its size, one
    // byte over the cap, is wrong.
    huge.resize(kMaxProfileBytes + 1, ';');
    for (const std::string& content : {binary, huge}) {
        const fs::path file = Put(content);
        EXPECT_FALSE(WriteProfileString(file, "SkitTrax", "Roaches", "5"));
        EXPECT_EQ(Slurp(file), content);
        EXPECT_EQ(Names(), std::vector<std::string>{"SKITTRAX.INI"});
    }
    // The folder needs the name that the file from the loop still holds.
    fs::remove(dir_ / "SKITTRAX.INI");
    fs::create_directory(dir_ / "SKITTRAX.INI");
    EXPECT_FALSE(WriteProfileString(dir_ / "SKITTRAX.INI", "SkitTrax", "Roaches", "5"));
    EXPECT_TRUE(fs::is_directory(dir_ / "SKITTRAX.INI"));
}

TEST_F(TempFolder, RefusesToGrowPastTheSizeCap) {
    std::string content = "[SkitTrax]\n;";
    // With the line end added below, the file is 3 bytes under the cap and so still readable. The
    // line "Roaches=12345" with its end takes 14 bytes, which would make 11 over.
    content.resize(kMaxProfileBytes - 4, ';');
    const fs::path file = Put(content + "\n");
    EXPECT_FALSE(WriteProfileString(file, "SkitTrax", "Roaches", "12345"));
    EXPECT_EQ(Slurp(file), content + "\n");
}

TEST_F(TempFolder, FolderThatCannotBeMadeFails) {
    Put("not a folder", "blocker");
    // The regular file sits two levels above the profile, so the failure comes while making the
    // folder skittrax inside it.
    const fs::path file = dir_ / "blocker" / "skittrax" / "SKITTRAX.INI";
    EXPECT_FALSE(WriteProfileString(file, "SkitTrax", "Roaches", "4"));
    EXPECT_EQ(Slurp(dir_ / "blocker"), "not a folder");
    EXPECT_EQ(Names(), std::vector<std::string>{"blocker"});
}

TEST_F(TempFolder, ReadOnlyFolderFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const fs::path file = Put("[SkitTrax]\nRoaches=1\n");
    // The profile itself stays writable, but no new file can be made beside it. The write must
    // then fail rather than fall back to rewriting the file in place.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteProfileString(file, "SkitTrax", "Roaches", "5"));
    // Access is given back before the checks and the end of the test, so the folder's content can
    // be removed again.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(Slurp(file), "[SkitTrax]\nRoaches=1\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"SKITTRAX.INI"});
}

// A file-size limit makes the write of the temporary file fail part way, as a full disk
// would, and holds for root too.
TEST_F(TempFolder, FailedWriteKeepsOriginalAndRemovesTemporaryFile) {
    const std::string before = "[SkitTrax]\nRoaches=1\n";
    const fs::path file = Put(before);
    bool written;
    {
        // The new text would be 31 bytes: 11 for the section line and 10 for each of two entries.
        // The limit of 8 stops it within the first line. The block ends the limit before the
        // checks run.
        FileSizeLimit fullDisk(8);
        written = WriteProfileString(file, "SkitTrax", "Speed", "100");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(file), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"SKITTRAX.INI"});
}

// Another program appends to the file while we save over and over.  It takes the same lock
// (and, as every careful locker of a file that is replaced by rename, checks that the file it
// locked is still the one under the name); none of its lines may be lost, and every save
// lands whole.
TEST_F(TempFolder, AppendsOfAnotherProgramUnderTheLockAreKept) {
    // [Other] comes last, so the appended lines fall into it, while the saves edit the section
    // above.
    const fs::path file = Put("[SkitTrax]\nRoaches=1\n[Other]\n");
    constexpr int kLines = 400;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on all paths, so it does not run the rest of the test or the
    // fixture's cleanup, which belong to the parent.
    if (child == 0) {
        for (int i = 0; i < kLines; ++i) {
            for (;;) {
                // Opened anew on each try, because after a save the name stands for a different
                // file.
                const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
                if (fd < 0) ::_exit(1);
                ::flock(fd, LOCK_EX);
                struct stat locked {
                }, now{};
                ::fstat(fd, &locked);
                // A save may replace the file between open and flock. The lock is then on the old
                // file, and a line written there would vanish with it, so the child closes it and
                // tries again.
                if (::stat(file.c_str(), &now) != 0 || now.st_ino != locked.st_ino) {
                    ::close(fd);
                    continue;
                }
                const std::string line = "line" + std::to_string(i) + "=x\n";
                // The line goes out in one write under the lock; a short write counts as failure
                // and reaches the parent as exit status 1.
                if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    ::_exit(1);
                ::close(fd);
                break;
            }
        }
        ::_exit(0);
    }
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        // One call carries all four entries with the same number, so a partly applied save would
        // show as keys that differ. The first save finds just Roaches and has to add the other
        // three.
        ASSERT_TRUE(WriteProfileStrings(
            file, "SkitTrax", {{"Roaches", n}, {"Speed", n}, {"Wander", n}, {"NoMin", n}}));
        const std::string text = Slurp(file);
        for (const char* key : {"Roaches", "Speed", "Wander", "NoMin"}) {
            // A missing key would read as 65535, the default -1 in 16 bits, which no i below 300
            // can equal.
            ASSERT_EQ(ReadProfileInt(file, "SkitTrax", key, -1), static_cast<unsigned>(i))
                << key << " in save " << i << ":\n"
                << text;
        }
    }
    int status = 0;
    // Lines are counted after the child has ended, since until then some may not have been
    // written.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = Slurp(file);
    int missing = 0;
    for (int i = 0; i < kLines; ++i) {
        // The "=x" and line end are part of the search, so "line1" is not found in "line10=x".
        missing += text.find("line" + std::to_string(i) + "=x\n") == std::string::npos;
    }
    EXPECT_EQ(missing, 0) << "lines of the other program lost";
}

}  // namespace

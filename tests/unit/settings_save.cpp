// The program's settings file when it cannot be written, or is not a file at all: Options
// tells the user once (a message box and a line on standard error) that the settings could
// not be saved and why, the driver's ini-write events say so, and the file stays as it was.
// The driver's dump reads such a file with the program's limits, without hanging.
//
// Each case runs the program under the scenario driver on a settings folder the test sets up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/sim/scenario.h"
#include "shell/program.h"
#include "tests/unit/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char kSaveScript[] =
    "start /NOMIN\n"
    "menu 102\n"
    "dlg text 300 7\n"
    "dlg click 1\n"
    "box ok\n"
    "dump\n"
    "quit\n";

struct Outcome {
    int status = 0;
    std::string out, err;
};

class BrokenSettings : public TempFolderTest {
protected:
    // The script under the driver with `folder` as the settings folder.
    static Outcome RunScript(const fs::path& folder, const std::string& script) {
        char *out = nullptr, *err = nullptr;
        std::size_t outSize = 0, errSize = 0;
        platform::sim::ScenarioOptions opt;
        opt.configDir = folder.string();
        opt.out = open_memstream(&out, &outSize);
        opt.err = open_memstream(&err, &errSize);
        Outcome run;
        ::testing::internal::CaptureStderr();  // the layer's own line goes to standard error
        {
            platform::sim::Scenario scenario(SkitTraxProgram(), opt);
            run.status = scenario.run(script);
        }
        std::fclose(opt.out);
        std::fclose(opt.err);
        run.out = out;
        run.err = std::string(err) + ::testing::internal::GetCapturedStderr();
        std::free(out);
        std::free(err);
        return run;
    }
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(BrokenSettings, FailedSaveIsToldOnceAndChangesNothing) {
    const struct {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // returns the settings folder
        const char* why;
    } cases[] = {
        {"SKITTRAX.INI is a folder",
         [](const fs::path& d) {
             fs::create_directories(d / "SKITTRAX.INI");
             return d;
         },
         "SKITTRAX.INI is a folder"},
        {"SKITTRAX.INI is a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "SKITTRAX.INI").c_str(), 0600);
             return d;
         },
         "SKITTRAX.INI is not a regular file"},
        {"the folder is a file",
         [](const fs::path& d) {
             std::ofstream(d / "skittrax") << "a file";
             return d / "skittrax";
         },
         "skittrax is a file, not a folder"},
        {"SKITTRAX.INI is read-only",
         [](const fs::path& d) {
             std::ofstream(d / "SKITTRAX.INI") << "[SkitTrax]\nRoaches=2 ; mine\n";
             fs::permissions(d / "SKITTRAX.INI", fs::perms::owner_read | fs::perms::group_read);
             return d;
         },
         "SKITTRAX.INI is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path base = dir_ / std::to_string(&c - cases);
        fs::create_directories(base);
        const fs::path folder = c.make(base);
        const std::string before = fs::is_regular_file(base / "SKITTRAX.INI")
                                       ? Slurp(base / "SKITTRAX.INI")
                                       : std::string();

        const Outcome run = RunScript(folder, kSaveScript);

        EXPECT_EQ(run.status, 0) << run.err;
        const std::string box = std::string("\"text\":\"The settings could not be saved: ") + c.why;
        EXPECT_EQ(Count(run.out, "\"event\":\"box-open\""), 1) << run.out;
        EXPECT_EQ(Count(run.out, box), 1) << run.out;
        EXPECT_EQ(Count(run.out, "\"ok\":false,\"error\":\"" + std::string(c.why) + "\""), 4)
            << "each of the four keys reports the failure\n"
            << run.out;
        EXPECT_EQ(Count(run.err, "the settings could not be saved"), 1) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("\"defaultRoachCount\":7"), std::string::npos)
            << "the values hold for this run";
        if (!before.empty()) {
            EXPECT_EQ(Slurp(base / "SKITTRAX.INI"), before);
        }
    }
}

// A full disk, as a file-size limit makes it; holds for root too.
TEST_F(BrokenSettings, FullDiskIsTold) {
    const std::string before = "[SkitTrax]\nRoaches=2\n" + std::string(200, ';') + "\n";
    std::ofstream(dir_ / "SKITTRAX.INI") << before;
    Outcome run;
    {
        FileSizeLimit fullDisk(64);
        run = RunScript(dir_, kSaveScript);
    }
    EXPECT_NE(
        run.out.find("The settings could not be saved: cannot write SKITTRAX.INI: File too large"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(Slurp(dir_ / "SKITTRAX.INI"), before);
}

// The driver reads the file as the program does: a FIFO does not hang it and a link to an
// endless device does not exhaust memory; both read as no file.
TEST_F(BrokenSettings, DumpReadsOddFilesAsAbsent) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_ / std::to_string(&c - cases);
        fs::create_directories(folder);
        c.make(folder / "SKITTRAX.INI");
        const Outcome run = RunScript(folder, "dump\nstart /NOMIN\ndump\nquit\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Count(run.out, "\"ini\":\"\""), 2) << run.out;
        EXPECT_NE(run.out.find("\"defaultRoachCount\":4"), std::string::npos) << "the defaults";
    }
}

}  // namespace

/*
 * Turns starting at login on or off by writing or deleting one desktop entry, and yields a process
 * exit status. SetAutostart works out the entry's path once, so both directions act on the same
 * file. Turning on checks the binary's path and the options before it touches the disk, so refused
 * text leaves an existing entry as it was.
 */
#include "packaging/autostart.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "packaging/desktop_entry.h"
#include "platform/core/profile.h"

namespace packaging {

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& why) {
    std::fprintf(stderr, "skittrax: %s\n", why.c_str());
    return 1;
}

// The running binary, so that the entry starts the copy that wrote it,
// installed or in a build folder.
std::optional<fs::path> ThisProgram(std::string* why) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        *why = "cannot tell where this program lies: " + ec.message();
        return std::nullopt;
    }
    // A Linux path may hold any byte but NUL, so even a valid path can be unfit for an entry.
    if (const std::string reason = UnwritableInEntry(exe.string()); !reason.empty()) {
        *why = "cannot start " + exe.string() + " at login: " + reason;
        return std::nullopt;
    }
    return exe;
}

int TurnOn(const fs::path& folder, const fs::path& entry, const std::vector<std::string>& options) {
    std::string why;
    const std::optional<fs::path> exe = ThisProgram(&why);
    if (!exe) return Fail(why);
    for (const std::string& option : options) {
        if (const std::string reason = UnwritableInEntry(option); !reason.empty())
            return Fail("cannot keep '" + option + "' in the login entry: " + reason);
    }
    std::vector<std::string> args{exe->string()};
    args.insert(args.end(), options.begin(), options.end());
    // Always holds a value: the path and the options have passed the test ExecValue applies, so it
    // is dereferenced unchecked below. A path like /opt/my apps/skittrax comes out in double
    // quotes because of its space.
    const std::optional<std::string> exec = ExecValue(args);
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(folder, ec);
    if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());
    const std::string text =
        "# Written by 'skittrax --autostart on'; "
        "'skittrax --autostart off' removes it.\n" +
        DesktopEntry(*exec, exe->string());
    if (!WriteEntryFile(entry, text, &why)) return Fail(why);
    std::printf("SkitTrax will start when you log in: wrote %s\n", entry.c_str());
    return 0;
}

int TurnOff(const fs::path& entry) {
    std::error_code ec;
    // Looks at the entry itself without following a link, so a dangling link still counts as
    // present and gets removed.
    const fs::file_status status = fs::symlink_status(entry, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Fail("cannot look for " + entry.string() + ": " + ec.message());
    if (!fs::exists(status)) {
        std::printf("SkitTrax was not starting when you log in: there is no %s\n", entry.c_str());
        return 0;
    }
    // fs::remove would delete an empty folder too, so folders are refused first.
    if (fs::is_directory(status)) return Fail("cannot remove " + entry.string() + ": a folder");
    if (!fs::remove(entry, ec))
        return Fail("cannot remove " + entry.string() + ": " + ec.message());
    std::printf("SkitTrax will no longer start when you log in: removed %s\n", entry.c_str());
    return 0;
}

}  // namespace

int SetAutostart(bool on, const std::vector<std::string>& options) {
    const fs::path config = platform::profile::ConfigHome();
    if (config.empty())
        return Fail("cannot find your configuration folder: set XDG_CONFIG_HOME or HOME");
    const fs::path folder = config / "autostart";
    const fs::path entry = folder / "skittrax.desktop";
    // The options matter only when turning on.
    return on ? TurnOn(folder, entry, options) : TurnOff(entry);
}

}  // namespace packaging

// Replacing a file so that readers see either the old contents or the whole
// new ones, never half of them, even across a crash or a full disk.  The
// settings, the pictures, the recordings and the desktop entries are all
// written this way, so they share one set of guarantees:
//
// - the data goes to a temporary file beside the target, which is flushed and
//   fsynced, renamed over the target, and the folder is fsynced so that the
//   rename itself survives a crash;
// - a file that already exists keeps its mode and, where the writer may
//   (root saving a user's file), its owner; a new file gets the mode asked for;
// - a symlink is written through: the file it leads to is replaced, so a file
//   kept elsewhere (a dotfiles checkout) stays there; as the kernel does, a
//   link that another user left in a shared folder such as /tmp is not
//   followed;
// - only a regular file or nothing may stand under the name: a folder, a
//   device or a FIFO is refused before any work is done;
// - a file that is never committed leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::io {

// Where a write to `file` lands: the end of its chain of symlinks, including a
// link whose target does not exist yet (the target is then created), up to a
// link that may not be followed.
std::filesystem::path FollowLinks(std::filesystem::path file);

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Starts the replacement of `path`.  `newFileMode` is the mode of a file
    // that did not exist.  Messages name the file as `shownName`, or by its
    // path when that is empty.  False, with the reason in `error`, on failure.
    bool create(const std::filesystem::path& path, std::string* error, mode_t newFileMode = 0644,
                std::string shownName = {});
    FILE* stream() const { return stream_; }
    // Adds text to the new contents; a failure abandons the file.
    bool write(std::string_view text, std::string* error);
    // Flushes, fsyncs and renames the temporary file over the target.
    bool commit(std::string* error);
    // Throws the temporary file away; the target is left as it was.
    void abandon();

private:
    bool fail(std::string* error, const std::string& what, int err);

    std::filesystem::path target_;
    std::string tempPath_, shownName_;
    FILE* stream_ = nullptr;
};

// The whole of `text` as the new contents of `path`, through an AtomicFile.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view text,
                         std::string* error, mode_t newFileMode = 0644, std::string shownName = {});

}  // namespace platform::io

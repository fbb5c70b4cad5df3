// See atomic_file.h.  mkostemp gives the temporary file an unpredictable name
// (another user cannot plant a file or a link under it) and owner-only
// permissions until it takes the mode the target should have.
#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::io {
namespace fs = std::filesystem;

namespace {

// Errors say what failed and why; stdio and close() may change errno after
// the call that failed, so the number is taken at the failure.
std::string Reason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The kernel's rule for links in a shared folder such as /tmp (sticky and
// writable by all): it follows one only when the link is the user's own or
// the folder owner's, so that nobody can plant a link there that makes a
// write land on someone else's file.  Resolving the links here bypasses
// that rule, so it is applied here.
bool MayFollow(const fs::path& link) {
    struct stat linkStat {
    }, folderStat{};
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    if (::lstat(link.c_str(), &linkStat) != 0 || ::stat(folder.c_str(), &folderStat) != 0)
        return false;
    const bool shared = (folderStat.st_mode & S_ISVTX) && (folderStat.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folderStat.st_uid;
}

}  // namespace

fs::path FollowLinks(fs::path file) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(file, ec) && MayFollow(file); ++hops) {
        const fs::path to = fs::read_symlink(file, ec);
        if (ec) break;
        file = (to.is_absolute() ? to : file.parent_path() / to).lexically_normal();
    }
    return file;
}

AtomicFile::~AtomicFile() {
    abandon();
}

bool AtomicFile::fail(std::string* error, const std::string& what, int err) {
    if (error) *error = Reason(what + " " + shownName_, err);
    abandon();
    errno = err;
    return false;
}

bool AtomicFile::create(const fs::path& path, std::string* error, mode_t newFileMode,
                        std::string shownName) {
    abandon();
    shownName_ = shownName.empty() ? path.string() : std::move(shownName);
    if (path.empty()) {
        if (error) *error = "the file name is empty";
        return false;
    }
    target_ = FollowLinks(path);
    struct stat link {};
    if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (error) {
            *error =
                "cannot write " + shownName_ +
                ": a link that is not followed (another user's, in a shared folder, or a loop)";
        }
        errno = ELOOP;
        return false;
    }
    // The rename at the end would fail on a folder (after all the work) and would replace a
    // device or a FIFO, so only a regular file or nothing may stand under the name.
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(error, "cannot write", EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        if (error) *error = "cannot write " + shownName_ + ": not a regular file";
        errno = EEXIST;
        return false;
    }
    const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::string hidden = ".";  // built by appending: GCC 12 warns wrongly on "." + std::string
    hidden += target_.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (dir / hidden).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a file beside", errno);
    tempPath_ = temp;
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(error, "cannot write", err);
    }
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int err = errno;
        ::close(fd);
        return fail(error, "cannot write", err);
    }
    return true;
}

bool AtomicFile::commit(std::string* error) {
    if (!stream_) {
        if (error) *error = "no file is being written";
        return false;
    }
    // A write that failed before and whose reason the writer did not keep is
    // told as an I/O error: errno has moved on since.
    int err = 0;
    if (std::fflush(stream_) != 0) err = errno;
    if (!err && std::ferror(stream_)) err = EIO;
    if (!err && ::fsync(fileno(stream_)) != 0) err = errno;
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (!err && closed != 0) err = errno;
    if (err) return fail(error, "cannot write", err);
    if (std::rename(tempPath_.c_str(), target_.c_str()) != 0)
        return fail(error, "cannot replace", errno);
    tempPath_.clear();
    SyncFolder(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
    return true;
}

bool AtomicFile::write(std::string_view text, std::string* error) {
    if (!stream_) {
        if (error) *error = "no file is being written";
        return false;
    }
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        return fail(error, "cannot write", errno);
    return true;
}

void AtomicFile::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool ReplaceFileContents(const fs::path& path, std::string_view text, std::string* error,
                         mode_t newFileMode, std::string shownName) {
    AtomicFile file;
    if (!file.create(path, error, newFileMode, std::move(shownName))) return false;
    return file.write(text, error) && file.commit(error);
}

}  // namespace platform::io

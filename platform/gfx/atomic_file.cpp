// See atomic_file.h.  mkstemp gives the temporary file an unpredictable name and
// owner-only permissions; it is opened up to the usual 0644 before the rename
// because pictures are meant to be looked at.
#include "platform/gfx/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

std::string Failed(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

void setError(std::string* error, const std::string& what, const std::string& path) {
    if (error) *error = Failed(what, path);
}

}  // namespace

AtomicFile::~AtomicFile() {
    abandon();
}

bool AtomicFile::create(const std::string& path, std::string* error) {
    abandon();
    // The rename at the end would fail on a folder (after all the work) and would replace a
    // device or a FIFO, so only a regular file or nothing may stand under the name.
    struct stat st {};
    if (path.empty()) {
        if (error) *error = "the file name is empty";
        return false;
    }
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
        if (error) {
            *error = S_ISDIR(st.st_mode) ? Failed("cannot write", path)
                                         : "cannot write " + path + ": not a regular file";
        }
        return false;
    }
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        setError(error, "cannot create a file next to", path);
        return false;
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        setError(error, "cannot write", path);
        close(fd);
        unlink(name.data());
        return false;
    }
    path_ = path;
    tempPath_ = name.data();
    return true;
}

int AtomicFile::fd() const {
    return stream_ ? fileno(stream_) : -1;
}

bool AtomicFile::commit(std::string* error) {
    if (!stream_) {
        if (error) *error = "no file is being written";
        return false;
    }
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_) &&
              fchmod(fileno(stream_), 0644) == 0 && fsync(fileno(stream_)) == 0;
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (!ok) {
        setError(error, "cannot write", path_);
        abandon();
        return false;
    }
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        setError(error, "cannot replace", path_);
        abandon();
        return false;
    }
    tempPath_.clear();
    return true;
}

void AtomicFile::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace gfx

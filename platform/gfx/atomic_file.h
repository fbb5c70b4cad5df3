// Writing a file so that readers see either the old contents or the complete
// new ones, never a half-written picture: the data goes to a temporary file in
// the same directory, which is flushed to disk and renamed over the target
// only when the writer commits.  A file that is never committed is removed.
#pragma once

#include <cstdio>
#include <string>

namespace gfx {

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates the temporary file next to path.
    bool create(const std::string& path, std::string* error);
    FILE* stream() const { return stream_; }
    int fd() const;
    // Flushes, closes and renames the temporary file over the target.
    bool commit(std::string* error);
    // Throws the temporary file away.
    void abandon();

private:
    std::string path_, tempPath_;
    FILE* stream_ = nullptr;
};

}  // namespace gfx
